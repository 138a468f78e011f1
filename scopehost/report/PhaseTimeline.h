// The report's timeline in columns of fixed count, whatever the recording's length: each
// column gathers the windows of its stretch of time, so memory stays the same for an hour or
// ten. Also the colours and the time steps of its picture. One thread.
#pragma once

#include <cstdint>
#include <vector>

#include "scopehost/report/PhaseWindows.h"

// Only audible windows (phaseAudible with the timeline's gate) go into a column: one without
// any shows as silence. The lowest correlation keeps a short passage visible in a long column.
struct TimelineColumn {
    PhaseSums sums; // every frame of the column's audible windows
    int windows = 0;
    bool hasLowest = false;
    double lowestCorrelation = 0; // of any one window in it
};

class PhaseTimeline {
  public:
    // At most `maxColumns`, and no more than the recording has windows.
    PhaseTimeline(int maxColumns, double totalSeconds, double gateDbfs = phaseDefaultGateDbfs);
    void add(const PhaseWindow& window);

    int columns() const { return static_cast<int>(columns_.size()); }
    const TimelineColumn& column(int i) const { return columns_[static_cast<size_t>(i)]; }
    double totalSeconds() const { return totalSeconds_; }
    // The fraction 0..1 of the width at which `seconds` lies.
    double position(double seconds) const;

  private:
    double totalSeconds_;
    double gateDbfs_;
    std::vector<TimelineColumn> columns_;
};

struct Rgb {
    uint8_t r, g, b;
};

// Green at +1, yellow at 0, red at -1, linear between; outside the range the ends.
Rgb correlationColour(double correlation);

// The time between ticks for an axis over `totalSeconds` with at most `maxTicks` ticks: a
// step of 0.1, 0.2 or 0.5 s, 1, 2, 5, 10, 15 or 30 s, 1, 2, 5, 10, 15 or 30 min, or 1, 2, 5, 10... h.
double timeTickStep(double totalSeconds, int maxTicks);
