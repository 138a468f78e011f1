#pragma once
// The UI window's sizes: the module's client area as its 500 by 490 window has it under a
// 6-pixel frame and a 25-pixel title bar, so that the charts and the panel strip sit where the
// module's do; and its minimum, the module window's minimum less the same frame.

#include "effect/settings/PanelGeometry.h"

const int windowFrameWidth = 12;
const int windowFrameHeight = 31;
const int defaultUiWidth = 500 - windowFrameWidth;
const int defaultUiHeight = 490 - windowFrameHeight;
const int minUiWidth = minPanelWidth - windowFrameWidth;
const int minUiHeight = minPanelHeight - windowFrameHeight;

// The module's display timer: a refresh every 190 ms, about five a second.
const int refreshPeriodMs = 190;
