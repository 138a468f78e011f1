#include "effect/settings/SettingsRules.h"

#include "abi/PropertyRecords.h"
#include "effect/settings/ChartType.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool acceptSampleCount(int n) {
    return n >= 1 && n <= maxSampleCount;
}

bool acceptChartType(int t) {
    return t >= 0 && t < chartTypeCount;
}

bool acceptSmoothing(double v) {
    return !std::isnan(v);
}

double clampSmoothing(double v) {
    if (v > 1.0) return 1.0;
    if (v > 0.0) return v;
    return 0.0;
}

double parseSmoothingText(const char* text) {
    if (!text) return 0.0;
    char limited[smoothingTextLimit + 1];
    size_t length = 0;
    while (length < sizeof limited - 1 && text[length] != '\0')
        ++length;
    std::memcpy(limited, text, length);
    limited[length] = '\0';
    const double v = std::atof(limited);
    return std::isfinite(v) ? v : 0.0;
}

int formatSmoothing(char* text, int size, double smoothing) {
    if (!text || size <= 0) return 0;
    const int written = std::snprintf(text, static_cast<size_t>(size), "%.3f", smoothing);
    if (written < 0) {
        text[0] = '\0';
        return 0;
    }
    return written < size ? written : size - 1;
}

double wheelSmoothing(double shown, int wheelParam) {
    if (wheelParam > 0) return shown + 0.01;
    if (wheelParam < 0) return shown - 0.01;
    return shown;
}

bool stepSmoothing(int index, int p, int q, double& value, double& smoothing) {
    if (index != smoothProperty || p != 1 || q != 2) return false;
    if (value > 0.0)
        value = smoothing + 0.05;
    else if (value < 0.0)
        value = smoothing - 0.05;
    // Steps of 0.05 down to zero leave rounding residue; make it a true 0.
    if (std::fabs(smoothing) < 1e-8) smoothing = 0.0;
    return true;
}
