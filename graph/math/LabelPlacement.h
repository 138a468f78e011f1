#pragma once

#include "graph/math/GraphTypes.h"
#include "graph/math/PolarMap.h"

// Where tick labels go. Window thread (redraw). String alignments as GDI+ takes them.
enum LabelAlign { AlignNear = 0, AlignCenter = 1, AlignFar = 2 };

// Pixels between an x label and the top of its band: max(2, (tickFontSize + 1) / 2).
int labelGap(int tickFontSize);

// Overlap rule of the numeric x labels: a label centred on x, w wide, is drawn only when
// floor(x - w/2) > lastRight; on success lastRight becomes ceil(x + w/2). lastRight starts at 0,
// so a label reaching pixel 0 or further left is never drawn.
bool xLabelFits(float x, float w, int& lastRight);

// x of a custom label of value v below a cartesian plot, in single precision throughout.
float customLabelAnchorX(const IRect& plotRect, double v, double xMin, double xMax);

// Anchor of a polar angle label of value v: just outside the outer ring, labelGap pixels of the
// plot height further out in radius units, mapped through mapPolarPoints. g must be current.
FPoint polarLabelAnchor(const PolarGeometry& g, const IRect& plotRect, double v, int gap);

// Alignment that makes a polar label point away from the centre: Near right of (below) the centre,
// Far left of (above) it, Center on the axis through it (to within 0.01 px, which absorbs the float
// rounding of the label value); compared in single precision.
void polarLabelAlignment(FPoint anchor, int cx, int cy, int& align, int& lineAlign);
