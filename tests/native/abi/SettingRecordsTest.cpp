/*
 * Pins the four setting records to literal values and checks that the code using them agrees. The
 * first test takes each record through lookup by index, host name and symbol. The second compares
 * the acceptance rules, the smoothing clamp and a newly built SignalPath with the records and
 * defaults, and the third checks the full scale chosen for a sample format.
 */
#include "abi/SettingRecords.h"

#include <gtest/gtest.h>

#include <string>

#include "abi/HostCallback.h"
#include "effect/dsp/SignalPath.h"
#include "effect/settings/SettingsRules.h"

namespace {

// The facts every front end shows, written out once more here so that a change to the record is
// a change someone meant.
TEST(SettingRecords, EachSettingAsTheHostsSeeIt) {
    const struct {
        int index;
        const char* hostName;
        const char* label;
        const char* symbol;
        SettingKind kind;
        double defaultValue, lower, upper;
        std::string choices;
    } cases[] = {
        {0, "Samples", "Samples", "samples", SettingKind::count, 1024, 1, 32768,
         "128=128 256=256 512=512 1024=1024 2048=2048 4096=4096 8192=8192 "},
        {1, "Normalize", "Normalize", "normalize", SettingKind::toggle, 1, 0, 1, "0=OFF 1=ON "},
        {2, "Smooth", "Smoothing", "smoothing", SettingKind::fraction, 0.6, 0, 1, ""},
        {3, "Chart Type", "Chart Type", "chart_type", SettingKind::choice, 0, 0, 3,
         "0=Lissajous Left/Right 1=Lissajous Mid/Side 2=Polar Linear 3=Polar Circular "},
    };
    ASSERT_EQ(settingCount, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostName);
        const SettingRecord* r = settingAt(c.index);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->index, c.index);
        EXPECT_STREQ(r->hostName, c.hostName);
        EXPECT_STREQ(r->label, c.label);
        EXPECT_STREQ(r->symbol, c.symbol);
        EXPECT_EQ(r->kind, c.kind);
        EXPECT_EQ(r->defaultValue, c.defaultValue);
        EXPECT_EQ(r->lower, c.lower);
        EXPECT_EQ(r->upper, c.upper);
        // The choices are joined into one string of value=text pairs, so a change of value, text,
        // order or count fails a single comparison.
        std::string choices;
        for (int i = 0; i < r->choiceCount; ++i)
            choices += std::to_string(r->choices[i].value) + "=" + r->choices[i].text + " ";
        EXPECT_EQ(choices, c.choices);
        // These compare pointers: each lookup has to return the very record settingAt gave, not an
        // equal copy.
        EXPECT_EQ(settingNamed(c.hostName), r);
        EXPECT_EQ(settingWithSymbol(c.symbol), r);
    }
    EXPECT_EQ(settingAt(-1), nullptr);
    EXPECT_EQ(settingAt(4), nullptr);
    // Lookups are case-sensitive and do not mix the two names: "samples" is the symbol and
    // "Samples" the host name, so each fails in the other's lookup.
    EXPECT_EQ(settingNamed("samples"), nullptr);
    EXPECT_EQ(settingNamed(nullptr), nullptr);
    EXPECT_EQ(settingWithSymbol("Samples"), nullptr);
    EXPECT_EQ(settingChoiceText(chartTypeSetting, 4), nullptr);
    EXPECT_STREQ(settingChoiceText(normalizeSetting, 1), "ON");
}

// The clamp and a fresh signal path take their bounds and first values from the record.
TEST(SettingRecords, RulesAndSignalPathReadThem) {
    // Both bounds are inclusive: 1 and 32768 are accepted, 0 and 32769 are not.
    EXPECT_TRUE(acceptSampleCount(static_cast<int>(samplesSetting.lower)));
    EXPECT_FALSE(acceptSampleCount(static_cast<int>(samplesSetting.lower) - 1));
    EXPECT_TRUE(acceptSampleCount(static_cast<int>(samplesSetting.upper)));
    EXPECT_FALSE(acceptSampleCount(static_cast<int>(samplesSetting.upper) + 1));
    for (int i = 0; i < chartTypeSetting.choiceCount; ++i)
        EXPECT_TRUE(acceptChartType(chartTypeSetting.choices[i].value));
    // The choice values run from 0 to 3 without a gap, so the count, 4, is the first value to
    // refuse.
    EXPECT_FALSE(acceptChartType(chartTypeSetting.choiceCount));
    EXPECT_EQ(clampSmoothing(-1.0), smoothSetting.lower);
    EXPECT_EQ(clampSmoothing(2.0), smoothSetting.upper);

    SignalPath fresh;
    EXPECT_EQ(fresh.sampleCount, defaultSampleCount);
    EXPECT_EQ(fresh.normalize.load(), defaultNormalize);
    EXPECT_EQ(fresh.smoothing.load(), defaultSmoothing);
    EXPECT_EQ(fresh.inverseFullScale, 1.0 / int16FullScale);
}

// Format 2 alone among those tried has its own full scale, 2^31 - 256; the others, a negative one
// included, give 32768.
TEST(SettingRecords, FullScaleBySampleFormat) {
    const struct {
        int32_t format;
        double fullScale;
    } cases[] = {{2, 2147483392.0}, {1, 32768.0}, {0, 32768.0}, {3, 32768.0}, {-2, 32768.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(fullScaleOf(c.format), c.fullScale);
    }
}

} // namespace
