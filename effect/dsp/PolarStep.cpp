#include "effect/dsp/PolarStep.h"

#include <cmath>

namespace {
constexpr double halfPi = 1.5707963267948966;
constexpr double twoPi = 6.283185307179586;
} // namespace

void polarFromMidSide(const double* mid, const double* side, double* angle, double* radius, int n) {
    for (int i = 0; i < n; ++i) {
        const double m = mid[i], d = side[i];
        radius[i] = std::sqrt(m * m + d * d);
        double a = -std::atan2(m, d);
        if (a > halfPi) a -= twoPi; // keeps the result within -pi..pi after the quarter turn
        angle[i] = a + halfPi;
    }
}
