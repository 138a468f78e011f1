// The host's one reading of numbers, for its options and its settings alike.
#include "scopehost/hostlib/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Checks two parsers that turn text into a number and report success as a bool: one for whole
// numbers within bounds the caller gives, tried with 64-bit and 32-bit results, and one for finite
// decimal doubles. Both judge the text as a whole, so a stray space, a trailing letter or a
// missing digit refuses it. A value out of range is refused too, neither clamped nor wrapped.
TEST(HostNumberText, WholeNumbersAreDigitsWithASignWithinTheirBounds) {
    const struct {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {
        {"0", true, 0},
        {"+17", true, 17},
        {"-17", true, -17},
        {"007", true, 7},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0}, // one past: no wrap-round
        {"-9223372036854775809", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"5x", false, 0},
        {"0x10", false, 0},
        {"1e3", false, 0},
        {"2.0", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No accepted case yields 42, so finding it afterwards shows that a refusal left the
        // caller's variable alone.
        int64_t v = 42;
        EXPECT_EQ(c.ok, parseWholeNumber(c.text, INT64_MIN, INT64_MAX, v));
        EXPECT_EQ(c.ok ? c.value : 42, v); // untouched when refused
    }
}

TEST(HostNumberText, BoundsAreInclusiveAndThe32BitFormKeepsThem) {
    int32_t v = 0;
    EXPECT_TRUE(parseWholeNumber("1", 1, 65536, v));
    EXPECT_TRUE(parseWholeNumber("65536", 1, 65536, v));
    EXPECT_FALSE(parseWholeNumber("65537", 1, 65536, v));
    EXPECT_FALSE(parseWholeNumber("0", 1, 65536, v));
    EXPECT_TRUE(parseWholeNumber("-2147483648", INT32_MIN, INT32_MAX, v));
    EXPECT_EQ(INT32_MIN, v);
    EXPECT_FALSE(parseWholeNumber("2147483648", INT32_MIN, INT32_MAX, v));
    // This is 2^32 + 1: cut to 32 bits before the bounds check it would become 1 and pass.
    EXPECT_FALSE(parseWholeNumber("4294967297", INT32_MIN, INT32_MAX, v)); // not 1 after a wrap
}

TEST(HostNumberText, FiniteNumbersOnly) {
    double v = 0;
    EXPECT_TRUE(parseFiniteNumber("0.25", v));
    EXPECT_EQ(0.25, v);
    EXPECT_TRUE(parseFiniteNumber("-1e3", v));
    EXPECT_EQ(-1000.0, v);
    // Digits before the point are enough, while the lone "." below is refused.
    EXPECT_TRUE(parseFiniteNumber("2.", v));
    EXPECT_EQ(2.0, v);
    // Decimal only, as the whole numbers are: no hexadecimal, no spaces, no lone point.
    for (const char* bad : {"", "nan", "inf", "-infinity", "1e999", "0.3x", "abc", "0x10", "0x1p3", " 1",
                            "1 ", ".", "-", "1e", "+-1"})
        EXPECT_FALSE(parseFiniteNumber(bad, v)) << bad;
}

} // namespace
