/*
 * Checks the rules that settings pass through between a host or a person and the effect: which
 * values are accepted, how smoothing is clamped, read from text and written back, and how wheel
 * and step requests change it. Parsing and stepping do not clamp, so their results can lie outside
 * 0 to 1 until clampSmoothing is applied. Functions with output parameters must leave them alone
 * when they return false. The tests are independent, but the locale test changes state shared by
 * the whole process and has to restore it.
 */
#include "effect/settings/SettingsRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(EffectSettingsRules, AcceptedSampleCountsAndChartTypes) {
    const struct {
        int n;
        // The accepted range is 1 to 32768, with both ends and their outer neighbours tried.
        bool accepted;
    } counts[] = {{0, false},     {1, true},   {1024, true},     {16384, true},   {32768, true},
                  {32769, false}, {-5, false}, {INT_MIN, false}, {INT_MAX, false}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(acceptSampleCount(c.n), c.accepted);
    }
    for (int t = -1; t <= 4; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(acceptChartType(t), t >= 0 && t <= 3);
    }
}

TEST(EffectSettingsRules, SmoothingIsAcceptedUnlessNaNAndClampsToZeroToOne) {
    const struct {
        double v;
        // Accepting and clamping are separate: infinities are accepted and clamp to the nearer
        // end, while NaN is refused yet still clamps to 0.0, so the clamped result is a number for
        // every input here.
        bool accepted;
        double clamped;
    } cases[] = {
        {0.6, true, 0.6}, {0.0, true, 0.0},  {1.0, true, 1.0},  {-0.3, true, 0.0},      {2.0, true, 1.0},
        {inf, true, 1.0}, {-inf, true, 0.0}, {-0.0, true, 0.0}, {1e-300, true, 1e-300}, {nan, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(acceptSmoothing(c.v), c.accepted);
        const double clamped = clampSmoothing(c.v);
        // This comparison treats -0.0 as equal to 0.0, which is why the sign is checked
        // separately.
        EXPECT_EQ(clamped, c.clamped);
        // The edit box must never read "-0.000".
        EXPECT_FALSE(std::signbit(clamped));
    }
}

// What a person types into the box: a number is read (a comma as the decimal point, clamping
// comes later); anything else is no number, and the setting stays as it was.
TEST(EffectSettingsRules, ParseReadsWhatAPersonTypes) {
    // Stricter than strtod, which would take "nan", "inf" and "0x1p-1" and would stop quietly at
    // the "x" in "0.25x". Only one decimal mark may appear, so "1.000,5" is refused. A number too
    // small to represent reads as 0, but one too large is refused.
    const struct {
        const char* text;
        bool read;
        double v;
    } cases[] = {
        {"0.6000", true, 0.6}, {"0,5", true, 0.5},    {",25", true, 0.25},  {"1,", true, 1.0},
        {"2", true, 2.0},      {"-0.3", true, -0.3},  {"-0,3", true, -0.3}, {"+.5", true, 0.5},
        {".5", true, 0.5},     {"1e-3", true, 0.001}, {"5E-1", true, 0.5},  {" 0.25\t", true, 0.25},
        {"1e-999", true, 0.0}, {"", false, 0},        {"   ", false, 0},    {"abc", false, 0},
        {"  0.25x", false, 0}, {"0.5.1", false, 0},   {"0,5,1", false, 0},  {"1.000,5", false, 0},
        {".", false, 0},       {",", false, 0},       {"-", false, 0},      {"e5", false, 0},
        {"1e", false, 0},      {"1e+", false, 0},     {"0 5", false, 0},    {"nan", false, 0},
        {"inf", false, 0},     {"-inf", false, 0},    {"1e999", false, 0},  {"-1e999", false, 0},
        {"0x1p-1", false, 0},  {"--1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A value no case expects, so any write by a refused text shows up.
        double v = -42.0;
        EXPECT_EQ(parseSmoothingText(c.text, v), c.read);
        EXPECT_EQ(v, c.read ? c.v : -42.0); // untouched when nothing was read
    }
    double v = -42.0;
    EXPECT_FALSE(parseSmoothingText(nullptr, v));
    EXPECT_EQ(v, -42.0);
}

TEST(EffectSettingsRules, ParseReadsOnlyTheFirstNineteenCharacters) {
    // The exponent starts at character 20, so it is never read.
    const std::string text = "0.5" + std::string(16, '0') + "e-000000005";
    ASSERT_EQ(text.size(), 30u);
    double v = 0;
    EXPECT_TRUE(parseSmoothingText(text.c_str(), v));
    EXPECT_EQ(v, 0.5);
    // 18 spaces leave room for one digit; 19 leave none.
    EXPECT_TRUE(parseSmoothingText((std::string(18, ' ') + "7").c_str(), v));
    EXPECT_EQ(v, 7.0);
    // Only blanks are left within the limit, so this counts as no number.
    EXPECT_FALSE(parseSmoothingText((std::string(19, ' ') + "7").c_str(), v));
}

// A host that sets a locale with a decimal comma must not change what the box reads.
TEST(EffectSettingsRules, ParseDoesNotDependOnTheLocale) {
    const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    // Copied into a string because a later setlocale call may overwrite the text its returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool tried = false;
    for (const char* name : commaLocales) {
        // setlocale gives null for a locale that is not installed; one that is installed but uses
        // another decimal mark would prove nothing.
        if (!std::setlocale(LC_NUMERIC, name) || std::strcmp(std::localeconv()->decimal_point, ",") != 0)
            continue;
        tried = true;
        SCOPED_TRACE(name);
        double v = 0;
        // EXPECT and not ASSERT inside the loop: a fatal failure would leave the test before the
        // locale is restored.
        EXPECT_TRUE(parseSmoothingText("0.25", v));
        EXPECT_EQ(v, 0.25);
        EXPECT_TRUE(parseSmoothingText("0,75", v));
        EXPECT_EQ(v, 0.75);
    }
    // Must come before the skip, which returns from the test; otherwise later tests would run
    // under a comma locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!tried) GTEST_SKIP() << "no locale with a decimal comma is installed";
}

TEST(EffectSettingsRules, FormatWritesThreeDecimals) {
    // 0.0625 is exact in binary and lies halfway between 0.062 and 0.063; the even last digit is
    // expected. 0.9996 carries over into "1.000".
    const struct {
        double v;
        const char* text;
    } cases[] = {{0.6, "0.600"},  {1.0, "1.000"},    {0.0, "0.000"},
                 {0.61, "0.610"}, {0.0625, "0.062"}, {0.9996, "1.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char text[20];
        EXPECT_EQ(formatSmoothing(text, sizeof text, c.v), int(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
    }
}

TEST(EffectSettingsRules, FormatStaysInsideTheBuffer) {
    char text[8];
    std::memset(text, 'z', sizeof text);
    // Three bytes hold "0." and the terminator. The result is the number of characters actually
    // written, 2, not the 5 that the full text would need.
    EXPECT_EQ(formatSmoothing(text, 3, 0.6), 2);
    EXPECT_STREQ(text, "0.");
    EXPECT_EQ(text[3], 'z');

    std::memset(text, 'z', sizeof text);
    // A size of zero or less leaves no room even for a terminator, so the buffer must stay
    // untouched.
    EXPECT_EQ(formatSmoothing(text, 0, 0.6), 0);
    EXPECT_EQ(formatSmoothing(text, -1, 0.6), 0);
    EXPECT_EQ(text[0], 'z');
    EXPECT_EQ(formatSmoothing(nullptr, 8, 0.6), 0);
}

TEST(EffectSettingsRules, WheelStepsOneHundredthFromTheShownValue) {
    const struct {
        const char* what;
        // The signed wheel movement is in the high word: 120 << 16 is one notch up, and the high
        // word 0xFF88 is -120. Only its sign counts, so 1 and 360 both move the value by 0.01.
        int wheelParam;
        const char* shownAfter;
    } cases[] = {
        {"one notch up", 120 << 16, "0.610"},
        {"one notch down (negative high word)", int(0xFF880000u), "0.590"},
        {"a fine notch counts as a whole one", 1 << 16, "0.610"},
        {"three notches at once still one step", 360 << 16, "0.610"},
        {"zero changes nothing", 0, "0.600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char text[20];
        formatSmoothing(text, sizeof text, wheelSmoothing(0.6, c.wheelParam));
        EXPECT_STREQ(text, c.shownAfter);
    }
    // Past the ends the value leaves 0..1; applying it clamps.
    EXPECT_DOUBLE_EQ(wheelSmoothing(1.0, 120 << 16), 1.01);
    EXPECT_EQ(clampSmoothing(wheelSmoothing(0.0, int(0xFF880000u))), 0.0);
}

TEST(EffectSettingsRules, StepSmoothingAnswersOnlyIndexTwoWithOneAndTwo) {
    {
        SCOPED_TRACE("downwards from 0.6");
        // value works both ways: it brings in the direction and takes back the stepped number,
        // here 0.6 - 0.05. The current smoothing is not advanced by the call.
        double value = -1.0, smoothing = 0.6;
        EXPECT_TRUE(stepSmoothing(2, 1, 2, value, smoothing));
        EXPECT_NEAR(value, 0.55, 1e-12);
        EXPECT_EQ(smoothing, 0.6);
    }
    {
        SCOPED_TRACE("upwards from a residue of 5e-9");
        // A smoothing this close to zero is set to exactly 0.0 in the caller's variable, the one
        // change the call makes to it.
        double value = 1.0, smoothing = 5e-9;
        EXPECT_TRUE(stepSmoothing(2, 1, 2, value, smoothing));
        // The tolerance is wider than the residue, so this holds whether the step starts from 0.0
        // or from 5e-9.
        EXPECT_NEAR(value, 0.05, 1e-8);
        EXPECT_EQ(smoothing, 0.0);
        EXPECT_FALSE(std::signbit(smoothing));
    }
    {
        SCOPED_TRACE("a negative residue also snaps; value 0 stays");
        // With a direction of 0 no step is added, so value becomes the snapped smoothing itself.
        double value = 0.0, smoothing = -5e-9;
        EXPECT_TRUE(stepSmoothing(2, 1, 2, value, smoothing));
        EXPECT_EQ(value, 0.0);
        EXPECT_EQ(smoothing, 0.0);
    }
    {
        SCOPED_TRACE("the step is not clamped");
        // Only the sign of the direction matters: 3.0 still adds a single 0.05, and the result may
        // pass 1.0.
        double value = 3.0, smoothing = 1.0;
        EXPECT_TRUE(stepSmoothing(2, 1, 2, value, smoothing));
        EXPECT_DOUBLE_EQ(value, 1.05);
        EXPECT_EQ(smoothing, 1.0);
    }
    // The rows change the index or one of the other two numbers, and the last row swaps those two.
    const struct {
        int index, p, q;
    } refused[] = {{0, 1, 2}, {1, 1, 2}, {3, 1, 2}, {4, 1, 2}, {-1, 1, 2},
                   {2, 0, 2}, {2, 2, 2}, {2, 1, 1}, {2, 1, 3}, {2, 2, 1}};
    for (const auto& r : refused) {
        SCOPED_TRACE(::testing::Message() << r.index << ", " << r.p << ", " << r.q);
        // A residue that a granted request would snap to 0.0, so the checks below also show that a
        // refusal comes before any change.
        double value = 1.0, smoothing = 5e-9;
        EXPECT_FALSE(stepSmoothing(r.index, r.p, r.q, value, smoothing));
        EXPECT_EQ(value, 1.0);
        EXPECT_EQ(smoothing, 5e-9);
    }
}

} // namespace
