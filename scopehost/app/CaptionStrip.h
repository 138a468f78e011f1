// The strip under each of a report's charts: which file and which moment the chart shows, in
// lines of text on a strip of its own, so that a chart copied out of its folder still says so.
// Main thread, inside a GdiplusScope.
#pragma once

#include <string>
#include <vector>

#include "scopehost/hostlib/Snapshot.h"

const int captionLineRows = 18;
const int captionMarginRows = 6;
const unsigned captionBackground = 0x1C1C1C; // the timeline's background; the panel is 0x373737

// Rows for `lines` lines, and their painter; no lines give no strip.
PictureStrip captionStrip(const std::vector<std::string>& lines);
