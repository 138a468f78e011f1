/*
 * Checks the Turtle text that describes the plugin to LV2 hosts. Numbers and strings are tested
 * first, because the port test builds its expected text with turtleNumber. The port test then
 * takes each setting record and looks for its values in the generated plugin description, so a
 * record and its port cannot drift apart. The manifest is checked with and without a UI.
 */
#include "lv2/ttl/Turtle.h"

#include <gtest/gtest.h>

#include <string>

#include "abi/SettingRecords.h"
#include "lv2/common/ScopeLv2.h"

namespace {

TEST(Lv2Turtle, NumbersReadBackAsTheSameDouble) {
    // The text must be short yet lose nothing: 0.6 stays 0.6, while 0.1 + 0.2 needs 17 digits
    // because it is a different double from 0.3.
    const struct {
        double v;
        const char* text;
    } cases[] = {{1024, "1024"},
                 {0, "0"},
                 {-3, "-3"},
                 {0.6, "0.6"},
                 {0.25, "0.25"},
                 {1e-7, "1e-07"},
                 {0.1 + 0.2, "0.30000000000000004"},
                 {32768, "32768"},
                 {1e20, "1e+20"}};
    for (const auto& c : cases)
        EXPECT_EQ(turtleNumber(c.v), c.text) << c.v;
    // Quotes and backslashes each gain a backslash, as either would otherwise end or alter a
    // Turtle string.
    EXPECT_EQ(turtleString("a \"b\" \\c"), "\"a \\\"b\\\" \\\\c\"");
}

// The port of each record, as the generator writes it: its index, symbol, name, default and range
// from the record, its choices as scale points.
TEST(Lv2Turtle, EachSettingRecordIsItsControlPort) {
    const std::string t = pluginTurtle();
    for (const SettingRecord& r : settingRecords) {
        SCOPED_TRACE(r.hostName);
        // The closing " ;" keeps index 1 from matching index 10.
        const size_t at = t.find("lv2:index " + std::to_string(settingPort(r.index)) + " ;");
        ASSERT_NE(at, std::string::npos);
        // Cuts out this port's block up to its closing bracket, so the searches below cannot be
        // satisfied by another port's text.
        const std::string port = t.substr(at, t.find("\n    ]", at) - at);
        EXPECT_NE(port.find("lv2:symbol \"" + std::string(r.symbol) + "\""), std::string::npos);
        EXPECT_NE(port.find("lv2:name \"" + std::string(r.label) + "\""), std::string::npos);
        EXPECT_NE(port.find("lv2:default " + turtleNumber(r.defaultValue) + " ;"), std::string::npos);
        EXPECT_NE(port.find("lv2:minimum " + turtleNumber(r.lower) + " ;"), std::string::npos);
        EXPECT_NE(port.find("lv2:maximum " + turtleNumber(r.upper)), std::string::npos);
        // A toggle's choices are not looked for as scale points; its port is recognised by
        // lv2:toggled instead.
        for (int i = 0; i < r.choiceCount && r.kind != SettingKind::toggle; ++i)
            EXPECT_NE(port.find("[ rdfs:label \"" + std::string(r.choices[i].text) + "\" ; rdf:value " +
                                std::to_string(r.choices[i].value) + " ]"),
                      std::string::npos)
                << r.choices[i].text;
        // Compares two truths, so the property must be present for its kind and absent for all
        // others.
        EXPECT_EQ(port.find("lv2:enumeration") != std::string::npos, r.kind == SettingKind::choice);
        EXPECT_EQ(port.find("lv2:toggled") != std::string::npos, r.kind == SettingKind::toggle);
    }
    EXPECT_NE(t.find("rsz:minimumSize " + std::to_string(notifyBufferBytes)), std::string::npos);
    EXPECT_NE(t.find("lv2:optionalFeature lv2:hardRTCapable"), std::string::npos);
}

TEST(Lv2Turtle, TheManifestNamesTheUiOnlyWhenThereIsOne) {
    EXPECT_EQ(manifestTurtle(false).find(LUMIVECTOR_UI_BINARY), std::string::npos);
    EXPECT_NE(manifestTurtle(true).find("ui:binary <" LUMIVECTOR_UI_BINARY ">"), std::string::npos);
    EXPECT_NE(manifestTurtle(false).find("lv2:binary <" LUMIVECTOR_PLUGIN_BINARY ">"), std::string::npos);
}

} // namespace
