/*
 * Maps data points onto a ring around the centre of the plot, x becoming an angle and y a radius.
 * computePolarGeometry sets the centre and the radii, while the angles and data ranges in the same
 * structure must be filled in by the caller before mapping. The single-point and array functions
 * share the same two scale factors, so their results agree up to the rounding to float.
 */
#include "graph/math/PolarMap.h"

#include <cmath>

namespace {

// 1e-20 is added to the upper end before the subtraction, as the grid and labels expect.
double angleFactor(const PolarGeometry& g) {
    return (g.polarEndRad - g.polarStartRad) / (g.xMax + 1e-20 - g.xMin);
}

double radiusFactor(const PolarGeometry& g) {
    return static_cast<double>(g.polarRadiusMax - g.polarRadiusMin) / (g.yMax + 1e-20 - g.yMin);
}

} // namespace

void computePolarGeometry(PolarGeometry& g, const IRect& plotRect, int polarInnerRadius,
                          int polarOuterMargin) {
    const double h = static_cast<double>(plotRect.bottom) - plotRect.top;
    g.polarRadiusMin = polarInnerRadius;
    // A height of 401 with a margin of 20 gives 200 - 20 = 180.
    const int outer = static_cast<int>(std::floor(h * 0.5) - polarOuterMargin);
    // In a plot too small for the ring both radii become equal, and every y then maps to that one
    // radius.
    g.polarRadiusMax = outer < g.polarRadiusMin ? g.polarRadiusMin : outer;
    // Summed in 64 bits, since two large int edges could overflow before the division.
    g.cx = static_cast<int>((static_cast<long long>(plotRect.left) + plotRect.right) / 2);
    g.cy = static_cast<int>((static_cast<long long>(plotRect.top) + plotRect.bottom) / 2);
}

double polarRadius(const PolarGeometry& g, double y) {
    // The scale runs inward: yMin lies on the outer radius. With radii 20 and 180 and y from 0 to
    // 100, y = 50 gives 100.
    return g.polarRadiusMax - radiusFactor(g) * (y - g.yMin);
}

void mapPolarPoint(const PolarGeometry& g, double x, double y, double& px, double& py) {
    // xMin lies at polarEndRad, and growing x turns back toward polarStartRad.
    const double theta = g.polarEndRad - angleFactor(g) * (x - g.xMin);
    const double r = g.polarRadiusMax - radiusFactor(g) * (y - g.yMin);
    px = g.cx + r * std::cos(theta);
    // Subtracted because pixel rows grow downward, so a quarter turn points up.
    py = g.cy - r * std::sin(theta);
}

void mapPolarPoints(const PolarGeometry& g, const FPoint* source, int count, FPoint* destination) {
    const double kA = angleFactor(g);
    const double kR = radiusFactor(g);
    if (!source || !destination) return;
    const double rMax = g.polarRadiusMax;
    for (int i = 0; i < count; ++i) {
        // Both coordinates are read before anything is written, so source and destination may be
        // the same array.
        const double x = source[i].X;
        const double y = source[i].Y;
        const double theta = g.polarEndRad - kA * (x - g.xMin);
        const double r = rMax - kR * (y - g.yMin);
        destination[i].X = static_cast<float>(g.cx + r * std::cos(theta));
        destination[i].Y = static_cast<float>(g.cy - r * std::sin(theta));
    }
}

void mapPolarStems(const PolarGeometry& g, const FPoint* source, int count, double endY, FPoint* points,
                   FPoint* ends) {
    const double kA = angleFactor(g);
    const double kR = radiusFactor(g);
    if (!source || !points || !ends) return;
    const double rMax = g.polarRadiusMax;
    // All stems end at the same data height, hence on one circle, and its radius is computed once.
    const double rEnd = g.polarRadiusMax - kR * (endY - g.yMin);
    for (int i = 0; i < count; ++i) {
        const double x = source[i].X;
        const double y = source[i].Y;
        const double theta = g.polarEndRad - kA * (x - g.xMin);
        const double r = rMax - kR * (y - g.yMin);
        // Point and end share the angle, so each stem lies on a ray through the centre.
        const double c = std::cos(theta), s = std::sin(theta);
        points[i].X = static_cast<float>(g.cx + r * c);
        points[i].Y = static_cast<float>(g.cy - r * s);
        ends[i].X = static_cast<float>(g.cx + rEnd * c);
        ends[i].Y = static_cast<float>(g.cy - rEnd * s);
    }
}
