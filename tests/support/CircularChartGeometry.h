#pragma once

#include "graph/math/PolarMap.h"

// The effect's circular chart: angles -45..225 degrees, x -3pi/8..3pi/8, y 0..1, radii 15 and 15.
inline PolarGeometry circularChart(const IRect& plot) {
    constexpr double pi = 3.14159265358979323846;
    PolarGeometry g;
    g.polarStartRad = -45 * pi / 180;
    g.polarEndRad = 225 * pi / 180;
    g.xMin = -3 * pi / 8;
    g.xMax = 3 * pi / 8;
    g.yMin = 0;
    g.yMax = 1;
    computePolarGeometry(g, plot, 15, 15);
    return g;
}
