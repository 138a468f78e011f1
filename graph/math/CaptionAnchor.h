#pragma once

#include "graph/math/GraphTypes.h"

// Window thread. Point at which a caption of measured size w x h is drawn (format alignment Center,
// line alignment Near) so that it sits centred in box. A vertical caption is rotated by -90 degrees
// about the anchor: it covers anchor.X .. anchor.X + h across the band. Single precision.
FPoint captionAnchor(const IRect& box, float w, float h, bool vertical);
