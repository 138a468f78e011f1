#include "effect/dsp/PolarStep.h"

void polarFromMidSide(const double* mid, const double* side, double* angle, double* radius, int n) {
    for (int i = 0; i < n; ++i) {
        const double m = mid[i], d = side[i];
        radius[i] = std::sqrt(m * m + d * d);
        angle[i] = polarAngle(m, d);
    }
}
