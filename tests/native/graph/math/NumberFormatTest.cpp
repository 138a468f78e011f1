/*
 * Checks how numbers are turned into label text, either with fixed decimals or scaled with a
 * prefix letter such as k or m. Most cases go through a helper that also compares the returned
 * length with the text actually written. The remaining cases call the formatter directly to look
 * at the edges of its 256-byte buffer and at a null buffer. Where the right text is long or
 * depends on the C library, snprintf supplies the expectation.
 */
#include "graph/math/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string format(int numberFormat, int decimals, double value, int* length = nullptr) {
    char text[256];
    // The fill leaves no zero byte in the buffer, so the terminator that strlen finds must have
    // been written by formatNumber.
    std::memset(text, 'x', sizeof text);
    const int n = formatNumber(numberFormat, decimals, text, value);
    if (length) *length = n;
    EXPECT_EQ(n, static_cast<int>(std::strlen(text))) << "the result is the real length";
    return text;
}

// For Engineering, the decimal exponent is brought to a multiple of three toward zero. 12345678
// has exponent 7, which becomes 6 and gives 12.346M; 0.0005 has exponent -4, which becomes -3 and
// gives 0.50m rather than 500.00u.
TEST(GraphNumberFormat, Examples) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int format, decimals;
        double value;
        const char* text;
    } cases[] = {
        {Fixed, 2, -0.5, "-0.50"},
        {Fixed, 2, 1.0, "1.00"},
        {Fixed, 1, 0.25, "0.2"}, // ties round to even, as the C library prints them
        {Fixed, 2, 1500, "1500.00"},
        {Fixed, 0, 3.7, "4"},
        {Engineering, 2, 0, "0.00"},
        {Engineering, 2, 0.5, "0.50"}, // power -1 rounds toward zero to 0: no 500.00m
        {Engineering, 2, 1, "1.00"},
        {Engineering, 2, 1500, "1.50k"},
        {Engineering, 2, 0.0005, "0.50m"},
        {Engineering, 2, 2.2e-6, "2.20u"},
        {Engineering, 2, 999.999, "1000.00"},  // the power is taken before the last digit rounds
        {Engineering, 2, 1e30, "1000000.00Y"}, // clamped at 24
        {Engineering, 2, 1e-30, "0.00y"},      // clamped at -24
        {Engineering, 2, 4.7e-9, "4.70n"},
        {Engineering, 2, 3.3e12, "3.30T"},
        {Engineering, 2, 2e24, "2.00Y"},
        {Engineering, 2, -1500, "-1.50k"},
        {Engineering, 2, -0.0005, "-0.50m"},
        {Engineering, 1, -2.2e6, "-2.2M"},
        {Engineering, 0, 1500, "2k"},
        {Engineering, 3, 12345678, "12.346M"},
        {7, 2, 1500, "1500.00"}, // an unknown format is written as Fixed
        {Engineering, 2, inf, nullptr},
        {Engineering, 2, -inf, nullptr},
        {Engineering, 2, std::numeric_limits<double>::quiet_NaN(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "format " << c.format << ", " << c.decimals << " decimals, " << c.value);
        if (c.text) {
            EXPECT_EQ(format(c.format, c.decimals, c.value), c.text);
        } else { // not finite: exactly what the fixed pattern prints
            // The spelling of infinity and NaN is left to the C library, so the expectation is
            // printed by it too. The fixed "%.2f" suits these rows because each of them asks for 2
            // decimals.
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.2f", c.value);
            EXPECT_EQ(format(c.format, c.decimals, c.value), expected);
        }
    }
}

TEST(GraphNumberFormat, DecimalsAreClampedTo0Through99) {
    for (int numberFormat : {Fixed, Engineering}) {
        SCOPED_TRACE(testing::Message() << "format " << numberFormat);
        EXPECT_EQ(format(numberFormat, -5, 2.5), format(numberFormat, 0, 2.5));
        EXPECT_EQ(format(numberFormat, 500, 0.5), format(numberFormat, 99, 0.5));
        int length = 0;
        const std::string wide = format(numberFormat, 99, 0.5, &length);
        // One digit, the point and 99 decimals make 101 characters. At 0.5 Engineering adds no
        // letter, so both formats share this length.
        EXPECT_EQ(length, 101);
        EXPECT_EQ(wide.substr(0, 3), "0.5");
        // 0.5 is exact in binary, so the digits after the 5 are zeros right to the end.
        EXPECT_EQ(wide.find_first_not_of('0', 3), std::string::npos);
    }
}

TEST(GraphNumberFormat, LongTextIsCutTo255WithinTheBuffer) {
    const struct {
        int format;
        double value;
    } cases[] = {{Fixed, 1e300}, {Fixed, -1e300}, {Engineering, 1e300}, {Engineering, 1e278}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", " << c.value);
        char guarded[257];
        std::memset(guarded, 'x', sizeof guarded);
        // This byte lies just past the 256 that formatNumber may use, so an overrun would change
        // it.
        guarded[256] = '#';
        const int n = formatNumber(c.format, 99, guarded, c.value);
        EXPECT_EQ(n, 255);
        EXPECT_EQ(guarded[255], '\0');
        EXPECT_EQ(std::strlen(guarded), 255u);
        EXPECT_EQ(guarded[256], '#') << "nothing written past the 256 bytes";

        char full[1024];
        // 1e300 takes 301 digits, the point and 99 decimals, 401 characters in all, which fits in
        // 1024. Engineering is clamped at 24, hence the division by 1e24 before printing.
        std::snprintf(full, sizeof full, "%.99f", c.format == Engineering ? c.value / 1e24 : c.value);
        EXPECT_EQ(std::string(guarded), std::string(full, 255)) << "the cut keeps the first 255 characters";
    }
}

TEST(GraphNumberFormat, PrefixLetterIsDroppedWhenTheTextIsFull) {
    // 1e276 prints 277 digits: the mantissa alone fills the 255 characters.
    char text[256];
    EXPECT_EQ(formatNumber(Engineering, 0, text, 1e300), 255);
    // Index 254 is the last character before the terminator, the place where a letter would have
    // replaced a digit.
    EXPECT_NE(text[254], 'Y');
}

TEST(GraphNumberFormat, NullBufferWritesNothing) {
    EXPECT_EQ(formatNumber(Fixed, 2, nullptr, 1.0), 0);
}

} // namespace
