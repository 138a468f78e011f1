#include "scopehost/report/ReportNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Appended where it goes, so that a CSV row is built without a string for each number (an hour has
// 36,000 rows, and allocations contend with the measures' threads). to_chars rounds the exact
// value as printf does, in a fraction of its time and alike on every platform.
void appendFixed(std::string& out, double v, int decimals) {
    char text[400];
    const std::to_chars_result r =
        std::isfinite(v) ? std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals)
                         : std::to_chars_result{text, std::errc::value_too_large};
    const char* end = r.ptr;
    if (r.ec != std::errc()) {
        const int n = std::snprintf(text, sizeof text, "%.*f", decimals, v);
        end = text + std::max(0, std::min(n, static_cast<int>(sizeof text) - 1));
    }
    // No "-0.00": a value that rounds to zero has no sign.
    const char* from = text;
    if (text[0] == '-' &&
        std::all_of(static_cast<const char*>(text) + 1, end, [](char c) { return c == '0' || c == '.'; }))
        from = text + 1;
    out.append(from, static_cast<size_t>(end - from));
}

std::string fixedText(double v, int decimals) {
    std::string s;
    appendFixed(s, v, decimals);
    return s;
}

std::string signedFixedText(double v, int decimals) {
    std::string s = fixedText(v, decimals);
    return s[0] == '-' || s.find_first_not_of("0.") == std::string::npos ? s : "+" + s;
}

double fixedValue(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    const std::string text = fixedText(v, decimals);
    return std::strtod(text.c_str(), nullptr);
}

std::string clockText(double seconds, int decimals, bool withHours) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const double unit = std::pow(10.0, decimals);
    const double rounded = std::floor(seconds * unit + 0.5) / unit;
    const long long whole = static_cast<long long>(std::floor(rounded));
    const double part = rounded - static_cast<double>(whole);
    const long long h = whole / 3600, m = (whole / 60) % 60, s = whole % 60;
    char text[64];
    if (h > 0 || withHours)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", m, s);
    std::string out = text;
    if (decimals > 0) out += fixedText(part, decimals).substr(1); // ".3"
    return out;
}
