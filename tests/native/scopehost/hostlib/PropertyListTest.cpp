// The host's reading of the effect's property records, and the command line's settings.
#include "scopehost/hostlib/PropertyList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PropertyPayloads.h"

namespace {

// Decodes binary property records into HostProperty values, then uses those to parse NAME=VALUE
// settings and to word descriptions for the user. Most tests start from this helper, which decodes
// the whole set of payloads in order. Truncated or inconsistent records must be refused with an
// error text, and a refused setting must say what would be accepted. A property is found by its
// name or by its own index, which differs from its position in the list.
std::vector<HostProperty> effectProperties() {
    std::vector<HostProperty> out;
    for (const auto& payload : payloads::all()) {
        HostProperty p;
        std::string error;
        EXPECT_TRUE(decodeProperty(payload, p, error)) << error;
        out.push_back(p);
    }
    return out;
}

TEST(HostPropertyList, DecodesTheFourPropertiesOfTheEffect) {
    const std::vector<HostProperty> p = effectProperties();
    ASSERT_EQ(4u, p.size());

    // Position and index are separate: the first record carries index 2 and the third index 0.
    // Code that looks up a setting such as "0=8192" must compare the index field, not subscript
    // the list.
    EXPECT_EQ("Smooth", p[0].name);
    EXPECT_EQ(2, p[0].index);
    EXPECT_EQ(8, p[0].valueSize);
    EXPECT_EQ(rangeConstraint, p[0].constraint);
    EXPECT_EQ(0.0, p[0].lower);
    EXPECT_EQ(1.0, p[0].upper);

    EXPECT_EQ("Normalize", p[1].name);
    EXPECT_EQ(1, p[1].index);
    EXPECT_EQ(switchConstraint, p[1].constraint);
    EXPECT_EQ("ON", p[1].onText);
    EXPECT_EQ("OFF", p[1].offText);

    EXPECT_EQ("Samples", p[2].name);
    EXPECT_EQ(0, p[2].index);
    EXPECT_EQ(4, p[2].valueSize);
    // An ASSERT, because the loop below subscripts seven choices and would run past the end of a
    // shorter list.
    ASSERT_EQ(7u, p[2].choices.size());
    for (int k = 0; k < 7; ++k) {
        // Choices come in the reverse order of the table: choice 0 is entry 6 and choice 6 is
        // entry 0.
        EXPECT_EQ(payloads::sampleTable[6 - k], p[2].choices[k].value);
        EXPECT_EQ(std::to_string(payloads::sampleTable[6 - k]),
                  p[2].choices[k].text); // garbage after the NUL ignored
    }

    EXPECT_EQ("Chart Type", p[3].name);
    EXPECT_EQ(3, p[3].index);
    const char* charts[4] = {"Polar Circular", "Polar Linear", "Lissajous Mid/Side", "Lissajous Left/Right"};
    ASSERT_EQ(4u, p[3].choices.size());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(charts[k], p[3].choices[k].text);
        // Values run down as positions run up, so "Polar Circular" at position 0 has value 3. A
        // choice's position cannot stand in for its value.
        EXPECT_EQ(3 - k, p[3].choices[k].value);
    }
}

TEST(HostPropertyList, RecordsShorterThanTheyClaimAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        bool ok;
    };
    std::vector<uint8_t> infoOnly = payloads::smooth();
    // With the constraint record cut off entirely, what remains is still a valid property. A
    // record that has begun but is incomplete is refused instead.
    infoOnly.resize(propertyInfoBytes);
    std::vector<uint8_t> cutInfo = infoOnly;
    cutInfo.resize(299);
    std::vector<uint8_t> cutRange = payloads::smooth();
    cutRange.resize(propertyInfoBytes + 20);
    std::vector<uint8_t> cutSwitch = payloads::normalize();
    cutSwitch.resize(propertyInfoBytes + 400);
    std::vector<uint8_t> cutEntries = payloads::samples();
    // Taking off four bytes removes just the value of the last entry; the count still promises it,
    // so the decoder must check the length through to the final field.
    cutEntries.resize(cutEntries.size() - 4);
    std::vector<uint8_t> hugeCount = payloads::chartType();
    // The count is little-endian at offset 8 of the constraint record. A top byte of 0x7F makes it
    // at least 0x7F000000, or 2130706432, far more entries than the payload holds, so it must be
    // checked against the bytes present.
    hugeCount[propertyInfoBytes + 8] = 0xFF;
    hugeCount[propertyInfoBytes + 11] = 0x7F;
    std::vector<uint8_t> negativeCount = hugeCount;
    // Raising the top byte to 0xFF sets the sign bit, so the count turns negative. A check for too
    // many entries alone would let it through.
    negativeCount[propertyInfoBytes + 11] = 0xFF;
    std::vector<uint8_t> unknownKind = payloads::smooth();
    unknownKind[propertyInfoBytes] = 9;
    std::vector<uint8_t> tinyRange = payloads::smooth();
    // All 32 bytes are still there; only the size the record claims drops to 16. The claim has to
    // be checked as well as the actual length.
    tinyRange[propertyInfoBytes + 4] = 16;
    const Case cases[] = {
        {"the info alone: no constraint", infoOnly, true},
        {"an unknown constraint kind is kept as plain", unknownKind, true},
        {"299 bytes of info", cutInfo, false},
        {"range record cut at 20 of 32 bytes", cutRange, false},
        {"range record claiming 16 bytes", tinyRange, false},
        {"switch record cut", cutSwitch, false},
        {"last entry value missing", cutEntries, false},
        {"entry count of 2 billion", hugeCount, false},
        {"negative entry count", negativeCount, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostProperty p;
        std::string error;
        EXPECT_EQ(c.ok, decodeProperty(c.payload, p, error)) << error;
        // Both accepted cases are built from the Smooth payload, so one name serves for them.
        if (c.ok)
            EXPECT_EQ("Smooth", p.name);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(HostPropertyList, AssignmentsBecomeSetParameterValues) {
    const std::vector<HostProperty> props = effectProperties();
    const struct {
        const char* text;
        int32_t index;
        bool isDouble;
        int32_t integer;
        double number;
    } cases[] = {
        {"Samples=2048", 0, false, 2048, 0},
        {" samples = 128 ", 0, false, 128, 0},
        {"0=8192", 0, false, 8192, 0},
        {"Chart Type=Polar Circular", 3, false, 3, 0},
        {"chart type=lissajous mid/side", 3, false, 1, 0},
        {"3=2", 3, false, 2, 0},
        {"Smooth=0.3", 2, true, 0, 0.3},
        {"2=1", 2, true, 0, 1.0},
        {"Smooth=0", 2, true, 0, 0.0},
        {"Normalize=OFF", 1, false, 0, 0},
        {"normalize=on", 1, false, 1, 0},
        {"1=0", 1, false, 0, 0},
    };
    // Names match in any case and with spaces around them, and a value may be a choice's text or
    // its number: "chart type=lissajous mid/side" gives 1, as "3=1" would.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PropertyValue v;
        std::string error;
        ASSERT_TRUE(parsePropertyAssignment(c.text, props, v, error)) << error;
        EXPECT_EQ(c.index, v.index);
        EXPECT_EQ(c.isDouble, v.isDouble);
        // isDouble tells which of the two value fields counts, so only that one is compared. "2=1"
        // must arrive as the double 1.0 although it is written as a whole number.
        if (c.isDouble)
            EXPECT_EQ(c.number, v.number);
        else
            EXPECT_EQ(c.integer, v.integer);
    }
}

TEST(HostPropertyList, RefusedAssignmentsSayWhatWouldDo) {
    const std::vector<HostProperty> props = effectProperties();
    const struct {
        const char* text;
        const char* hint;
    } cases[] = {
        {"Samples=1000", "8192, 4096, 2048, 1024, 512, 256, 128"},
        {"Samples=", "one of"},
        {"Chart Type=Polar", "\"Polar Circular\" (3)"},
        {"3=7", "one of"},
        {"Smooth=1.5", "from 0 to 1"},
        {"Smooth=-0.1", "from 0 to 1"},
        {"Smooth=abc", "from 0 to 1"},
        {"Smooth=nan", "from 0 to 1"},
        {"Smooth=0.3x", "from 0 to 1"},
        {"Normalize=maybe", "ON or OFF"},
        {"Volume=3", "no property 'Volume'"},
        {"9=1", "no property '9'"},
        {"Samples", "NAME=VALUE"},
    };
    // The hint is a fragment sought anywhere in the message, so the wording around it may change.
    // "Chart Type=Polar" is refused because the beginning of a choice's text is not a match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PropertyValue v;
        std::string error;
        EXPECT_FALSE(parsePropertyAssignment(c.text, props, v, error));
        EXPECT_NE(std::string::npos, error.find(c.hint)) << error;
    }
}

// "Samples" offers seven counts and takes any from 1 to 32768: the host marks it so.
TEST(HostPropertyList, AChoiceListCanAlsoTakeAWholeRange) {
    std::vector<HostProperty> props = effectProperties();
    // Set by hand on the decoded copy: without it 1000 is refused for Samples, as the test above
    // shows. Both ends of the range count, so 1 and 32768 pass while 0 and 32769 fail.
    props[2].alsoWhole = true;
    props[2].wholeLowest = 1;
    props[2].wholeHighest = 32768;
    const struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"Samples=3000", true, 3000}, {"Samples=1", true, 1},       {"0=32768", true, 32768},
        {"Samples=2048", true, 2048}, {"Samples=0", false, 0},      {"Samples=32769", false, 0},
        {"Samples=-5", false, 0},     {"Samples=3000.5", false, 0}, {"Samples=99999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PropertyValue v;
        std::string error;
        EXPECT_EQ(c.ok, parsePropertyAssignment(c.text, props, v, error)) << error;
        if (c.ok)
            EXPECT_EQ(c.value, v.integer);
        else
            EXPECT_NE(std::string::npos, error.find("a whole number from 1 to 32768 (offered: 8192,"))
                << error;
    }
    EXPECT_EQ("Samples (0): one of 8192, 4096, 2048, 1024, 512, 256, 128; or a whole number from 1 to 32768",
              describeProperty(props[2]));
    PropertyValue v;
    std::string error;
    EXPECT_FALSE(parsePropertyAssignment("3=3000", props, v, error)) << "Chart Type has no such range";
}

TEST(HostPropertyList, DescriptionsAndValuesReadAsTheUserWritesThem) {
    const std::vector<HostProperty> p = effectProperties();
    EXPECT_EQ("Smooth (2): from 0 to 1", describeProperty(p[0]));
    EXPECT_EQ("Normalize (1): ON or OFF", describeProperty(p[1]));
    EXPECT_EQ("Samples (0): one of 8192, 4096, 2048, 1024, 512, 256, 128", describeProperty(p[2]));
    EXPECT_EQ(
        "Chart Type (3): one of \"Polar Circular\" (3), \"Polar Linear\" (2), \"Lissajous Mid/Side\" (1), "
        "\"Lissajous Left/Right\" (0)",
        describeProperty(p[3]));
    // The caller passes both an integer and a double, and the property decides which is read: the
    // double for Smooth, the integer for the others here.
    EXPECT_EQ("0.6", describeValue(p[0], 0, 0.6));
    EXPECT_EQ("ON", describeValue(p[1], 1, 0));
    EXPECT_EQ("OFF", describeValue(p[1], 0, 0));
    EXPECT_EQ("2", describeValue(p[1], 2, 0)); // the effect normalizes only on exactly 1
    EXPECT_EQ("1024", describeValue(p[2], 1024, 0));
    // A value outside the offered choices is shown as its plain number rather than as an error.
    EXPECT_EQ("16384", describeValue(p[2], 16384, 0));
    // The text is looked up by value: 2 is "Polar Linear", whereas position 2 in the list holds
    // "Lissajous Mid/Side".
    EXPECT_EQ("Polar Linear", describeValue(p[3], 2, 0));
}

} // namespace
