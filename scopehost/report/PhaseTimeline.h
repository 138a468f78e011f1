// The report's timeline in columns of fixed count, whatever the recording's length: each
// column gathers the windows of its stretch of time, so memory stays the same for an hour or
// ten. Also the colours and the time steps of its picture. One thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scopehost/report/BandCorrelation.h"
#include "scopehost/report/PhaseWindows.h"

// Only audible windows (phaseAudible with the timeline's gate) go into a column: one without
// any shows as silence. The lowest correlation keeps a short passage visible in a long column.
struct TimelineColumn {
    PhaseSums sums; // every frame of the column's audible windows
    int windows = 0;
    int gatedWindows = 0; // with sound, below the gate
    bool hasLowest = false;
    double lowestCorrelation = 0; // of any one window in it
    // The level of every window, gated ones too, so that the gate shows on the level lane.
    double energy = 0; // mean square times frames
    int64_t levelFrames = 0;
    bool hasLevel = false; // a window with sound
    // The worst mono loss of any one audible window: the pooled sums would smooth a short one.
    bool hasWorstMonoLoss = false;
    double worstMonoLossDb = 0;
    // The low band of the audible windows, and its lowest window.
    PhaseSums lowBand;
    bool hasLowestLowBand = false;
    double lowestLowBand = 0;
};

// The column's level in dBFS RMS over all its frames (within +-phaseDbLimit); false for silence.
bool columnLevelDbfs(const TimelineColumn& column, double& dbfs);

class PhaseTimeline {
  public:
    // At most `maxColumns`, and no more than the recording has windows.
    PhaseTimeline(int maxColumns, double totalSeconds, double gateDbfs = phaseDefaultGateDbfs);
    // `bands`, when the window has them, feeds the low-band lane.
    void add(const PhaseWindow& window, const BandWindow* bands = nullptr);

    int columns() const { return static_cast<int>(columns_.size()); }
    const TimelineColumn& column(int i) const { return columns_[static_cast<size_t>(i)]; }
    double totalSeconds() const { return totalSeconds_; }
    double gateDbfs() const { return gateDbfs_; }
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

// A lane whose scale fits the file takes the first of its table's scales, tried in order, that
// holds laneScaleShare of the columns with sound (the rest end past the scale with a mark).
const double laneScaleShare = 0.95;

// The balance lane's scale (dB either way), pooled balance; the widest when none fits or none
// has sound.
const double balanceScalesDb[] = {1, 3, 6, 12};
double balanceScaleDb(const PhaseTimeline& timeline);

// The level lane runs from 0 dBFS down to a floor: the highest of these that holds the level of
// the columns with sound (every window's, gated ones too). With no such column, the highest at
// or below the gate, so that the gated windows' bars and the gate stay in sight; the lowest
// when the gate is below them all.
const double levelFloorsDbfs[] = {-24, -36, -48, -60, -90, -120};
double levelFloorDbfs(const PhaseTimeline& timeline);
// Whether the gate lies on a level lane from 0 dBFS down to `floorDbfs`, and so is drawn there.
bool gateOnLevelLane(double gateDbfs, double floorDbfs);

// The time between ticks for an axis over `totalSeconds` with at most `maxTicks` ticks: a
// step of 0.1, 0.2 or 0.5 s, 1, 2, 5, 10, 15 or 30 s, 1, 2, 5, 10, 15 or 30 min, or 1, 2, 5, 10... h.
double timeTickStep(double totalSeconds, int maxTicks);

// One notation for an axis' ticks and its title: tenths under a second's step, hours from an hour.
enum class TimeNotation { tenths, minutes, hours };
struct TimeAxis {
    double step = 1;
    TimeNotation notation = TimeNotation::minutes;
};
TimeAxis timeAxis(double totalSeconds, int maxTicks);
// "0:05.5" (m:ss.s), "3:05" (m:ss), "0:05:00" (h:mm:ss): every tick alike, 0 too.
std::string timeTickText(double seconds, TimeNotation notation);
// "time (m:ss.s)", "time (m:ss)", "time (h:mm:ss)".
std::string timeAxisTitle(TimeNotation notation);
