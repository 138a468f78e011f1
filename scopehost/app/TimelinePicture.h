// The phase report's timeline as a PNG: correlation as a coloured band with its curve, and
// beneath it the lanes of the low band's correlation, mono loss, level, width and balance, the
// passages marked, a time axis and a legend, drawn with GDI+ into a bitmap and saved with its
// PNG encoder. Main thread, inside a GdiplusScope.
#pragma once

#include <string>

#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/PhaseTimeline.h"

const int timelineWidth = 1920;
const int timelineHeight = 620;
// The plot's columns (time 0 at the left edge, the end at the right) and the correlation band.
const int timelinePlotLeft = 96, timelinePlotRight = timelineWidth - 24;
const int timelineBandTop = 40, timelineBandHeight = 140;
// The lanes under the band, top to bottom, each timelineLaneHeight high.
enum TimelineLane { lowBandLane, monoLossLane, levelLane, widthLane, balanceLane, timelineLaneCount };
const int timelineLanesTop = 194, timelineLaneHeight = 52, timelineLaneStep = 64;
inline int timelineLaneTop(TimelineLane lane) {
    return timelineLanesTop + lane * timelineLaneStep;
}
// Pixels of the plot across: the most columns a PhaseTimeline for the picture needs.
inline int timelinePlotWidth() {
    return timelinePlotRight - timelinePlotLeft;
}

// `title` heads the picture. Written whole; with `keptPart` the part stays for the caller to
// commit (see saveClientPng). False with a one-line reason.
bool writeTimelinePng(const PhaseTimeline& timeline, const PhaseReport& report, const std::string& title,
                      const std::string& path, std::string& error, std::string* keptPart = nullptr);
