/*
 * Checks the shape of the text by hand before accepting a number, so stray spaces, trailing
 * characters and other notations fail. The 32-bit overload goes through the 64-bit one, and the
 * output argument is written on success alone, so a caller's default survives a failure.
 */
#include "scopehost/hostlib/NumberText.h"

#include <cmath>
#include <cstdlib>

bool parseWholeNumber(const std::string& text, int64_t lowest, int64_t highest, int64_t& value) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
    if (i == text.size()) return false;
    // Magnitudes up to 2^63 in an unsigned accumulator, so that INT64_MIN itself parses.
    const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, so the accumulator cannot pass the limit. For a positive
        // number at 922337203685477580, a next digit 7 still fits and gives 2^63 - 1, while 8 is
        // refused.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negating in unsigned arithmetic keeps a magnitude of 2^63 defined, where negating it as
    // int64_t would overflow.
    const int64_t v = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    if (v < lowest || v > highest) return false;
    value = v;
    return true;
}

bool parseWholeNumber(const std::string& text, int32_t lowest, int32_t highest, int32_t& value) {
    int64_t v = 0;
    if (!parseWholeNumber(text, static_cast<int64_t>(lowest), static_cast<int64_t>(highest), v)) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool parseFiniteNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    // Decimal only, as the help says: strtod alone would also take "0x10", "inf" and "nan".
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            ++digits;
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        // An exponent mark needs digits after it: "1e" and "1e+" fail here.
        if (i == from) return false;
    }
    if (i != text.size()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The shape can be right and the value still too large: "1e999" becomes infinity and is
    // refused.
    if (*end != 0 || !std::isfinite(v)) return false;
    value = v;
    return true;
}
