#pragma once

#include "graph/math/PixelRaster.h"

// Dot stamps for a painter without measured rules of its own: a pixel belongs to a marker dot
// (markerDotDiameter) when its centre lies inside the circle, the phase taken in quarters of a
// pixel. Built on first use; any thread.
const DotStamps& centreRuleDotStamps();
