#pragma once

#include "graph/math/GraphTypes.h"

// What the polar mapping needs: the angle range (radians), the value ranges, the ring radii and
// the centre. The caller copies the angles and ranges from the graph; computePolarGeometry fills
// the radii and the centre from the plot rectangle at the start of every polar render.
struct PolarGeometry {
    double polarStartRad = 0, polarEndRad = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int polarRadiusMin = 0, polarRadiusMax = 0;
    int cx = 0, cy = 0;
};

// Inner ring at polarInnerRadius; outer ring polarOuterMargin inside half the plot height, never
// inside the inner ring; centre at the integer middle of plotRect.
void computePolarGeometry(PolarGeometry& g, const IRect& plotRect, int polarInnerRadius,
                          int polarOuterMargin);

// Pixel radius of the radius value y: yMin on the outer ring, yMax on the inner ring; not clamped.
double polarRadius(const PolarGeometry& g, double y);

// Angle value x and radius value y to client pixels, in double precision. xMin lies at the end
// angle, xMax at the start angle; values outside the ranges follow the same formulas.
void mapPolarPoint(const PolarGeometry& g, double x, double y, double& px, double& py);

// The same for count float points (angle value, radius value); double arithmetic, float results.
// destination may be source: each point is read before it is written.
void mapPolarPoints(const PolarGeometry& g, const FPoint* source, int count, FPoint* destination);

// mapPolarPoints, and into ends the same angles at the radius value endY (the picture of
// mapPolarPoint's, in float), each point's cosine and sine taken once. points may be source.
void mapPolarStems(const PolarGeometry& g, const FPoint* source, int count, double endY, FPoint* points,
                   FPoint* ends);
