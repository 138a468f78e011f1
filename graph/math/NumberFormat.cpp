#include "graph/math/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int textSize = 256;
constexpr int maxLength = textSize - 1;
constexpr int maxPrefixPower = 24;

// Prefix letters from 10^-24 to 10^24 in steps of three; power 0 gets none.
const char prefixLetters[] = "yzafpnum kMGTPEZY";

char prefixLetter(int power) {
    return prefixLetters[(power + maxPrefixPower) / 3];
}

int printed(int written) {
    if (written < 0) return 0;
    return written > maxLength ? maxLength : written;
}

} // namespace

int formatNumber(int format, int decimals, char* text, double value) {
    if (!text) return 0;
    if (decimals < 0) decimals = 0;
    if (decimals > 99) decimals = 99;

    char pattern[8];
    std::snprintf(pattern, sizeof pattern, "%%.%df", decimals);

    if (format != Engineering || !std::isfinite(value)) {
        const int n = printed(std::snprintf(text, textSize, pattern, value));
        text[n] = '\0';
        return n;
    }

    // The power is taken from the value before rounding: 999.999 stays at power 0 and prints 1000.00.
    const int e = value == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    int k = e / 3 * 3; // toward zero, so 0.5 is 0.50 rather than 500.00m
    if (k < -maxPrefixPower) k = -maxPrefixPower;
    if (k > maxPrefixPower) k = maxPrefixPower;

    int n = printed(std::snprintf(text, textSize, pattern, value / std::pow(10.0, k)));
    if (k != 0 && n < maxLength) text[n++] = prefixLetter(k);
    text[n] = '\0';
    return n;
}
