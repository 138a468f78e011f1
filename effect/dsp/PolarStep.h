#pragma once

// Per sample: radius = sqrt(mid^2 + side^2), angle between -pi and pi with the centre (mid alone)
// at 0, left at -pi/4 and right at +pi/4.
void polarFromMidSide(const double* mid, const double* side, double* angle, double* radius, int n);
