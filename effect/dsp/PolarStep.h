#pragma once

#include <cmath>

// Per sample: radius = sqrt(mid^2 + side^2), angle between -pi and pi with the centre (mid alone)
// at 0, left at -pi/4 and right at +pi/4.
void polarFromMidSide(const double* mid, const double* side, double* angle, double* radius, int n);

// The angle of one (mid, side) pair, as polarFromMidSide gives it.
inline double polarAngle(double mid, double side) {
    constexpr double halfPi = 1.5707963267948966;
    constexpr double twoPi = 6.283185307179586;
    double a = -std::atan2(mid, side);
    if (a > halfPi) a -= twoPi; // keeps the result within -pi..pi after the quarter turn
    return a + halfPi;
}
