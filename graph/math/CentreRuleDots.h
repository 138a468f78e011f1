#pragma once

#include "graph/math/PixelRaster.h"

// Dot stamps for a painter without measured rules of its own: a pixel belongs to a marker dot
// (markerDotDiameter, filled as GDI+ fills it) when its centre lies inside a circle of about the
// same area, the phase taken in quarters of a
// pixel. Built on first use; any thread.
const DotStamps& centreRuleDotStamps();
