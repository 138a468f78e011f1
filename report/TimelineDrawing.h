// The phase report's timeline picture, drawn once for every platform onto a canvas the platform
// supplies (Cairo natively, GDI+ on Windows): the correlation as a coloured band with its curve,
// beneath it the lanes of the low band's correlation, mono loss, level, width and balance, the
// passages marked, a time axis and a legend. Platform-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
const int timelinePlotColumns = timelinePlotRight - timelinePlotLeft;
inline int timelinePlotWidth() {
    return timelinePlotColumns;
}

struct TimelinePoint {
    float x, y;
};

// What the drawing needs of a platform's surface. Colours are 0xAARRGGBB; text is UTF-8.
struct TimelineCanvas {
    virtual ~TimelineCanvas() = default;
    virtual void fill(uint32_t colour, float x, float y, float w, float h) = 0;
    virtual void line(uint32_t colour, float width, float x0, float y0, float x1, float y1) = 0;
    virtual void polyline(uint32_t colour, float width, const std::vector<TimelinePoint>& points) = 0;
    // Text anchored at (x, y): align 0 left, 1 centre, 2 right; vertically centred on y. The
    // title's face is larger.
    virtual void write(const std::string& text, float x, float y, int align, uint32_t colour, bool title) = 0;
};

const uint32_t timelineBackground = 0xFF1C1C1C;

// The whole picture, `title` at its head, onto a canvas cleared to timelineBackground.
void drawTimeline(TimelineCanvas& canvas, const PhaseTimeline& timeline, const PhaseReport& report,
                  const std::string& title);
