#pragma once

#include "graph/math/GraphTypes.h"

// Pixel sizes of the four outer bands (margins) and the four inner bands (tick labels).
struct BandSizes {
    int topMargin = 30, bottomMargin = 30, leftMargin = 30, rightMargin = 20;
    int topAxisBand = 50, bottomAxisBand = 50, leftAxisBand = 50, rightAxisBand = 50;
};

// The nine layout regions, in the order computeLayout builds them.
enum LayoutRegion {
    TopMarginRegion,
    BottomMarginRegion,
    LeftMarginRegion,
    RightMarginRegion,
    TopAxisRegion,
    BottomAxisRegion,
    LeftAxisRegion,
    RightAxisRegion,
    PlotRegion,
    LayoutRegionCount
};

// The four polygon corners of every region, in drawing order. The inner bands are trapezoids
// split along the diagonals from the outer corners to the plot corners. Sizes are not validated.
void layoutCorners(const IRect& client, const BandSizes& bands, IPoint corners[LayoutRegionCount][4]);
