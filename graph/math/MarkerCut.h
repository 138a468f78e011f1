#pragma once

#include "graph/math/GraphTypes.h"

// Window thread (series render). A marker's pixels outside the plot's clip are never seen, but
// GDI+ still rasterizes them: a stem thousands of plot heights long costs seconds per frame. These
// cut each marker to what can reach the clip; the picture inside it stays the same.

struct ClipBox { // the plot's clip in pixels, widened by the most a marker reaches past its point
    float left, top, right, bottom;
};

ClipBox clipBoxAround(const IRect& plot, float reach);

// A dot centred on p shows only when p lies inside the box (and is a number).
bool dotReachesClip(FPoint p, const ClipBox& box);

// A vertical stem from p to the height stemEndY: false when no part of it can show (or p is not
// a number); otherwise both ends are pulled into the box's height.
bool cutStemToClip(FPoint& p, float& stemEndY, const ClipBox& box);
