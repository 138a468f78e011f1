#pragma once

#include "graph/math/GraphTypes.h"

// Window thread (cartesian series render), on the graph's scratch point buffer.

// On points sorted by x: a = first point with x >= xMin, b = last point with x <= xMax (float x
// against the double range ends). Moves a..b to the front and returns their count; 0 when none.
int cutToXRange(FPoint* points, int n, double xMin, double xMax);

// Keeps a point only when it lies more than sqrt(2) px from the last kept one (squared distance in
// double > 2.0), starting from start; skipped points do not move the reference. The kept points are
// compacted to the front in order; returns their count.
int thinMarkers(FPoint* points, int m, FPoint start);
