#include "graph/math/TickGeneration.h"

#include <cmath>

namespace {

// A finite range never needs more than a dozen majors; the bound only keeps a degenerate
// computation from reaching an int conversion or an allocation.
constexpr double maxTickCount = 1000.0;

void growTo(std::vector<double>& values, std::vector<FPoint>& near, std::vector<FPoint>& far, int count) {
    const size_t n = static_cast<size_t>(count);
    if (n <= values.size()) return;
    values.resize(n);
    near.assign(n, FPoint{0.0f, 0.0f});
    far.assign(n, FPoint{0.0f, 0.0f});
}

// Step, first tick and count of the majors; false when the range gives none.
constexpr double quotientSlack = 1e-9;

bool majorLayout(double min, double max, double& step, double& first, int& count, bool& halved) {
    if (!std::isfinite(min) || !std::isfinite(max) || max < min) return false;

    // 1. Trial step: the power of ten below the range length.
    const double d = std::fabs(max - min);
    if (!std::isfinite(d)) return false;
    double s = d == 0.0 ? 1.0 : std::pow(10.0, std::floor(std::log10(d)));
    if (!(s > 0.0) || !std::isfinite(s)) return false; // a subnormal range underflows the power

    // 2.-3. Multiples of s inside the range; 0.01·s absorbs rounding so an exact multiple is still
    // counted. The quotients round too (0.7 / 0.1 is 6.999...), which would drop the 0.7: a
    // billionth of a step absorbs that, far less than takes in a multiple outside the range.
    first = std::ceil(min / s - quotientSlack) * s;
    const double last = std::floor(max / s + quotientSlack) * s;
    const double c = std::trunc((last - first + 0.01 * s) / s) + 1.0;
    if (!(c >= -maxTickCount && c <= maxTickCount)) return false;
    count = static_cast<int>(c);

    // 4. Few ticks: halve the step, starting half a step below the first multiple.
    halved = count <= 3;
    if (halved) {
        step = s / 2.0;
        first -= step;
        count = 2 * count + 1;
    } else {
        step = s;
    }
    if (count < 0) count = 0;
    return count > 0;
}

} // namespace

void generateTicks(TickList& list, int length, double min, double max) {
    double step = 0.0, first = 0.0;
    int count = 0;
    bool halved = false;
    if (!majorLayout(min, max, step, first, count, halved)) {
        list.tickCount = 0;
        list.minorTickCount = 0;
        return;
    }

    // 5. Majors.
    growTo(list.ticks, list.tickPoints, list.tickFarPoints, count);
    for (int i = 0; i < count; ++i)
        list.ticks[i] = first + i * step;
    list.tickCount = count;

    // 6. Minors: quarters of a full step, the middle of a halved one.
    int perInterval = halved ? 1 : 3;
    double fraction = halved ? 0.5 : 0.25;
    int minorCount = halved ? count + 1 : 3 * count + 3;

    // 7. Too dense for the axis length: fall back to middles, or to none on a halved list.
    if (length / minorCount < 5) {
        if (halved) {
            minorCount = 0;
        } else {
            perInterval = 1;
            fraction = 0.5;
            minorCount = count + 1;
        }
    }
    list.minorTickCount = minorCount;
    if (minorCount == 0) return;

    // 8. One interval below the first major, then the interval above each major.
    growTo(list.minorTicks, list.minorTickPoints, list.minorTickFarPoints, minorCount);
    int n = 0;
    for (int j = 0; j < perInterval; ++j)
        list.minorTicks[n++] = list.ticks[0] - step + (j + 1) * fraction * step;
    for (int k = 0; k < count; ++k)
        for (int j = 0; j < perInterval; ++j)
            list.minorTicks[n++] = list.ticks[k] + (j + 1) * fraction * step;
}
