// Fuzz target: formatNumber with any format, decimals and value. The text must stay inside the
// caller's 256 bytes (a guard region behind them is checked), be terminated, match the returned
// length, and read back as the value it stands for.
//
// Input: i32 format, i32 decimals, f64 value; further groups of the same repeat the call.

#include "graph/math/NumberFormat.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int textSize = 256;
constexpr int guardSize = 64;
constexpr unsigned char guardByte = 0xA5;
constexpr int maxCalls = 64;

// Prefix letter of each power of ten from -24 to 24 in steps of three.
int prefixPower(char letter) {
    static const char letters[] = "yzafpnum kMGTPEZY";
    for (int i = 0; letters[i]; ++i)
        if (letters[i] == letter && letter != ' ') return 3 * i - 24;
    return 0;
}

int clampedDecimals(int decimals) {
    return decimals < 0 ? 0 : decimals > 99 ? 99 : decimals;
}

void checkOne(int format, int decimals, double value) {
    unsigned char buffer[textSize + guardSize];
    std::memset(buffer, guardByte, sizeof buffer);
    char* text = reinterpret_cast<char*>(buffer);

    const int n = formatNumber(format, decimals, text, value);
    FUZZ_CHECK(n >= 0 && n <= textSize - 1);
    FUZZ_CHECK(std::strlen(text) == static_cast<size_t>(n));
    for (int i = textSize; i < textSize + guardSize; ++i)
        FUZZ_CHECK(buffer[i] == guardByte);

    // Fixed, any unknown format and every non-finite value: "%.*f", cut to 255 characters.
    const int d = clampedDecimals(decimals);
    char plain[512];
    const int full = std::snprintf(plain, sizeof plain, "%.*f", d, value);
    if (format != Engineering || !std::isfinite(value)) {
        if (full >= 0 && full < static_cast<int>(sizeof plain)) {
            const int expected = full < textSize ? full : textSize - 1;
            FUZZ_CHECK(n == expected);
            FUZZ_CHECK(std::memcmp(text, plain, static_cast<size_t>(n)) == 0);
        }
        return;
    }

    // Engineering: a mantissa, then one prefix letter unless the power is 0. A text cut at the
    // limit proves nothing about its value.
    if (n == textSize - 1) return;
    FUZZ_CHECK(n > 0);
    const char last = text[n - 1];
    const bool lettered = !(last >= '0' && last <= '9');
    const int power = lettered ? prefixPower(last) : 0;
    FUZZ_CHECK(!lettered || power != 0);

    // The power: floor(log10 |v|) rounded toward zero to a multiple of three, within +-24.
    int e = value == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    int k = e / 3 * 3;
    k = k < -24 ? -24 : k > 24 ? 24 : k;
    FUZZ_CHECK(power == k);

    // The mantissa reads back within half a unit of its last decimal.
    char mantissa[textSize];
    std::memcpy(mantissa, text, static_cast<size_t>(n - (lettered ? 1 : 0)));
    mantissa[n - (lettered ? 1 : 0)] = '\0';
    char* end = nullptr;
    const double read = std::strtod(mantissa, &end);
    FUZZ_CHECK(end == mantissa + std::strlen(mantissa));
    const double exact = value / std::pow(10.0, k);
    if (std::isfinite(exact))
        FUZZ_CHECK(std::fabs(read - exact) <= 0.5 * std::pow(10.0, -d) + 1e-12 * std::fabs(exact));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    for (int call = 0; call < maxCalls && (call == 0 || !in.empty()); ++call) {
        const int32_t format = in.i32();
        const int32_t decimals = in.i32();
        const double value = in.f64();
        checkOne(format, decimals, value);
        // The formats the graph uses, with the same value and small decimals.
        checkOne(Fixed, decimals & 7, value);
        checkOne(Engineering, decimals & 7, value);
    }
    return 0;
}
