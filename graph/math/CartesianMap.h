#pragma once

#include "graph/math/GraphTypes.h"

// The three steps renderPlot applies to a fresh GDI+ matrix, all with order Prepend:
// translate (translateX, translateY), scale (scaleX, scaleY), translate (offsetX, offsetY).
// The result maps a data point (x, y) to (left + (x - xMin)·sx, bottom + (y - yMin)·sy).
struct CartesianSteps {
    float translateX, translateY; // plot left and bottom
    float scaleX, scaleY;         // computed in double, passed as float; scaleY < 0 as y grows downwards
    float offsetX, offsetY;       // -xMin and -yMin, rounded to float before the negation
};

// No guard against an empty range: the scale factors are then not finite (see cartesianStepsUsable).
CartesianSteps cartesianSteps(const IRect& plotRect, double xMin, double xMax, double yMin, double yMax);

// True when all six numbers are finite and both scales non-zero, i.e. the matrix can be inverted.
bool cartesianStepsUsable(const CartesianSteps& s);

// What the single-precision GDI+ matrix built from s gives for (x, y): each element of the composed
// matrix and each coordinate of the point is a sum evaluated in double precision and stored as a
// float, as GDI+ under Wine computes them (SceneParityTest checks it bit for bit).
FPoint mapCartesian(const CartesianSteps& s, float x, float y);

// mapCartesian over count points in place, the matrix composed once.
void mapCartesianPoints(const CartesianSteps& s, FPoint* points, int count);
