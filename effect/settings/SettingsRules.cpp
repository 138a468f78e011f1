/*
 * Checks, limits and converts setting values on their way between the host, the panel's text box
 * and the effect. The accept functions only judge a value, and clampSmoothing alone forces one
 * into range; parsed, wheeled and stepped values come back unclamped. Parsing and formatting both
 * read the process's current locale, so that the text rules stay the same whichever decimal point
 * it uses.
 */
#include "effect/settings/SettingsRules.h"

#include "abi/PropertyRecords.h"
#include "effect/settings/ChartType.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool acceptSampleCount(int n) {
    return n >= samplesSetting.lower && n <= maxSampleCount;
}

bool acceptChartType(int t) {
    return t >= chartTypeSetting.lower && t <= chartTypeSetting.upper;
}

bool acceptSmoothing(double v) {
    return !std::isnan(v);
}

double clampSmoothing(double v) {
    if (v > smoothSetting.upper) return smoothSetting.upper;
    // The strict comparison sends the lower limit itself to the last line, which turns -0 into +0.
    // A NaN fails both tests and also ends up at the lower limit.
    if (v > smoothSetting.lower) return v;
    return smoothSetting.lower;
}

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool parseSmoothingText(const char* text, double& value) {
    if (!text) return false;
    size_t begin = 0, end = 0;
    // Characters past the limit are ignored, not refused, and the text needs no NUL within the
    // first 19.
    while (end < static_cast<size_t>(smoothingTextLimit) && text[end] != '\0')
        ++end;
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;

    // The number again, with the locale's own decimal point, so that strtod reads all of it.
    const char* point = std::localeconv()->decimal_point;
    const size_t pointLength = point && point[0] ? std::strlen(point) : 0;
    char canonical[smoothingTextLimit * 4 + 1];
    size_t out = 0;
    size_t at = begin, digits = 0;
    // From here " -1,5e-1 ", already trimmed, is copied piece by piece: sign, digits, point,
    // digits, exponent. Where the locale uses a point, canonical becomes "-1.5e-1" and the value
    // -0.15.
    if (at < end && (text[at] == '+' || text[at] == '-')) canonical[out++] = text[at++];
    for (; at < end && isDigit(text[at]); ++at, ++digits)
        canonical[out++] = text[at];
    if (at < end && (text[at] == '.' || text[at] == ',')) {
        ++at;
        if (pointLength == 0) return false;
        std::memcpy(canonical + out, point, pointLength);
        out += pointLength;
        for (; at < end && isDigit(text[at]); ++at, ++digits)
            canonical[out++] = text[at];
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass but a lone "."
    // does not.
    if (digits == 0) return false;
    if (at < end && (text[at] == 'e' || text[at] == 'E')) {
        canonical[out++] = text[at++];
        if (at < end && (text[at] == '+' || text[at] == '-')) canonical[out++] = text[at++];
        size_t exponentDigits = 0;
        for (; at < end && isDigit(text[at]); ++at, ++exponentDigits)
            canonical[out++] = text[at];
        if (exponentDigits == 0) return false;
    }
    // Anything left over, such as the x in "0.5x" or a space between digits, refuses the whole
    // text.
    if (at != end) return false;
    canonical[out] = '\0';

    char* stop = nullptr;
    const double v = std::strtod(canonical, &stop);
    // An exponent such as 1e999 is well formed but overflows to infinity, and is caught here.
    // value is written only after this last check.
    if (stop != canonical + out || !std::isfinite(v)) return false;
    value = v;
    return true;
}

int formatSmoothing(char* text, int size, double smoothing) {
    if (!text || size <= 0) return 0;
    char full[64];
    const int written = std::snprintf(full, sizeof full, "%.3f", smoothing);
    // "%.3f" prints every integer digit, so a huge value can outgrow the buffer; the result is
    // then an empty text.
    if (written < 0 || written >= static_cast<int>(sizeof full)) {
        text[0] = '\0';
        return 0;
    }
    // A point, whatever decimal point the process's locale would print.
    const char* point = std::localeconv()->decimal_point;
    const size_t pointLength = point ? std::strlen(point) : 0;
    char* at = pointLength > 0 && std::strcmp(point, ".") != 0 ? std::strstr(full, point) : nullptr;
    if (at) {
        *at = '.';
        // Closes the gap left by a decimal point of several bytes; the + 1 moves the NUL along.
        std::memmove(at + 1, at + pointLength, std::strlen(at + pointLength) + 1);
    }
    const int length = static_cast<int>(std::strlen(full));
    // With size 4, "0.250" keeps three characters and becomes "0.2".
    const int kept = length < size ? length : size - 1;
    std::memcpy(text, full, static_cast<size_t>(kept));
    text[kept] = '\0';
    return kept;
}

double wheelSmoothing(double shown, int wheelParam) {
    if (wheelParam > 0) return shown + 0.01;
    if (wheelParam < 0) return shown - 0.01;
    return shown;
}

bool stepSmoothing(int index, int p, int q, double& value, double& smoothing) {
    if (index != smoothProperty || p != 1 || q != 2) return false;
    // value comes in as a direction and goes out as the proposed setting: with smoothing 0.3, a
    // value of 1 becomes 0.35. It is computed before the residue is cleared below, and may pass
    // the range, as 0.98 gives 1.03.
    if (value > 0.0)
        value = smoothing + 0.05;
    else if (value < 0.0)
        value = smoothing - 0.05;
    // Steps of 0.05 down to zero leave rounding residue; make it a true 0.
    if (std::fabs(smoothing) < 1e-8) smoothing = 0.0;
    return true;
}
