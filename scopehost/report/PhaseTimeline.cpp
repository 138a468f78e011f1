/*
 * Folds a recording's windows into a fixed row of columns, then derives from that row what a
 * picture needs: scales, floors, colours and time ticks. The constructor fixes the column count,
 * and add sends each window to one column, taking its level before the gate and its pooled sums
 * and extremes after it. The two scale functions measure the pooled sums afresh on each call, so
 * they describe the windows added so far and belong after the last add. The colour and axis
 * functions depend on their arguments alone.
 */
#include "scopehost/report/PhaseTimeline.h"

#include "scopehost/report/ReportNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

PhaseTimeline::PhaseTimeline(int maxColumns, double totalSeconds, double gateDbfs)
    : totalSeconds_(std::isfinite(totalSeconds) && totalSeconds > 0 ? totalSeconds : phaseWindowSeconds),
      gateDbfs_(gateDbfs) {
    // The small subtraction absorbs division error: a quotient of 12.0000000001 gives 12 columns,
    // not 13, while 12.34 s (123.4 windows) still gives 124.
    const double windows = std::ceil(totalSeconds_ / phaseWindowSeconds - 1e-9);
    // The smaller value is chosen as a double and cast afterwards, so a huge duration cannot
    // overflow the int. A limit of 1000 with 0.25 s gives 3 columns.
    const int count =
        static_cast<int>(std::max(1.0, std::min(static_cast<double>(std::max(1, maxColumns)), windows)));
    columns_.resize(static_cast<size_t>(count));
}

void PhaseTimeline::add(const PhaseWindow& w, const BandWindow* bands) {
    // By the window's middle, so that rounding never puts two windows' worth into one column.
    const double at = position(w.startSeconds + w.seconds / 2); // past the end: the last column
    // With 10 s in 4 columns, a window from 2.4 s has its middle at 2.45 s: 0.245 * 4 = 0.98,
    // column 0. The next gives 1.02, column 1. A position of exactly 1 would land one past the
    // end, hence the clamp.
    const int i = std::max(0, std::min(columns() - 1, static_cast<int>(std::floor(at * columns()))));
    TimelineColumn& c = columns_[static_cast<size_t>(i)];
    ++c.windows;
    const PhaseMeasures& m = w.measures;
    if (m.hasLevels) {
        c.hasLevel = true;
        c.energy += m.meanSquare * static_cast<double>(w.sums.frames);
    }
    // Silent windows add frames but no energy, so they pull the level down: a window of mean
    // square 0.01 beside an equally long silent one gives 0.005, about -23 dBFS.
    c.levelFrames += w.sums.frames;
    if (!phaseAudible(m, gateDbfs_)) {
        // Adds 1 for a window with sound and 0 for silence, which is not counted as gated.
        c.gatedWindows += m.hasLevels;
        return;
    }
    addSums(c.sums, w.sums);
    // The flag lets the first value in whatever it is; without it the initial 0 would pass for a
    // lowest correlation when every window is above 0.
    if (m.hasCorrelation && (!c.hasLowest || m.correlation < c.lowestCorrelation)) {
        c.hasLowest = true;
        c.lowestCorrelation = m.correlation;
    }
    if (!c.hasWorstMonoLoss || m.monoLossDb < c.worstMonoLossDb) {
        c.hasWorstMonoLoss = true;
        c.worstMonoLossDb = m.monoLossDb;
    }
    if (bands) {
        addSums(c.lowBand, bands->sums[bandLow]);
        const double low = bands->correlation[bandLow];
        if (bands->hasCorrelation[bandLow] && (!c.hasLowestLowBand || low < c.lowestLowBand)) {
            c.hasLowestLowBand = true;
            c.lowestLowBand = low;
        }
    }
}

bool columnLevelDbfs(const TimelineColumn& c, double& dbfs) {
    // On false `dbfs` keeps the caller's value, so test the result before reading it.
    if (!c.hasLevel || c.levelFrames <= 0) return false;
    const double meanSquare = c.energy / static_cast<double>(c.levelFrames);
    dbfs = meanSquare > 0 ? 10 * std::log10(meanSquare) : -phaseDbLimit;
    dbfs = std::max(-phaseDbLimit, std::min(phaseDbLimit, dbfs));
    return true;
}

namespace {

template <size_t N> double lastScale(const double (&scales)[N]) {
    return scales[N - 1];
}

// The first of `scales` (in the order tried) that holds laneScaleShare of `values`, a value
// held when `holds(value, scale)`; the last when none does or there are no values.
template <size_t N, class Holds>
double fittingScale(const std::vector<double>& values, const double (&scales)[N], Holds holds) {
    // Order matters, since the first scale that fits wins. If 37 of 40 balances lie within 1 dB
    // and 39 within 3 dB, the share needed is 38, so 1 fails and 3 is returned.
    for (double scale : scales) {
        if (values.empty()) break;
        const auto held =
            std::count_if(values.begin(), values.end(), [&](double v) { return holds(v, scale); });
        if (static_cast<double>(held) >= laneScaleShare * static_cast<double>(values.size())) return scale;
    }
    return lastScale(scales);
}

} // namespace

double balanceScaleDb(const PhaseTimeline& t) {
    std::vector<double> balances;
    for (int i = 0; i < t.columns(); ++i) {
        // A column whose windows were all gated has empty sums here, so it has no levels and no
        // say in the scale.
        const PhaseMeasures m = measurePhase(t.column(i).sums);
        if (m.hasLevels) balances.push_back(m.balanceDb);
    }
    return fittingScale(balances, balanceScalesDb,
                        [](double b, double scale) { return std::fabs(b) <= scale; });
}

double levelFloorDbfs(const PhaseTimeline& t) {
    std::vector<double> levels;
    for (int i = 0; i < t.columns(); ++i) {
        const TimelineColumn& column = t.column(i);
        double level = 0;
        // Audible sums decide whether the column counts, but the level compared is that of all its
        // windows, as the lane draws it.
        if (measurePhase(column.sums).hasLevels && columnLevelDbfs(column, level)) levels.push_back(level);
    }
    if (levels.empty()) {
        // A gate of -70 passes over -24 to -60 and gives -90.
        for (double floor : levelFloorsDbfs)
            if (floor <= t.gateDbfs()) return floor;
        return lastScale(levelFloorsDbfs);
    }
    return fittingScale(levels, levelFloorsDbfs, [](double level, double floor) { return level >= floor; });
}

bool gateOnLevelLane(double gateDbfs, double floorDbfs) {
    return gateDbfs >= floorDbfs && gateDbfs <= 0;
}

double PhaseTimeline::position(double seconds) const {
    return std::max(0.0, std::min(1.0, seconds / totalSeconds_));
}

Rgb correlationColour(double c) {
    const Rgb red = {215, 48, 39}, yellow = {240, 210, 50}, green = {40, 170, 80};
    if (!(c > -1)) return red; // NaN too
    if (c >= 1) return green;
    const Rgb& from = c < 0 ? red : yellow;
    const Rgb& to = c < 0 ? yellow : green;
    // Each half of the range is stretched to 0..1: -0.25 gives 0.75 of the way from red to yellow,
    // (234, 170, 47).
    const double t = c < 0 ? c + 1 : c;
    // The bytes are promoted to int before subtracting, so a channel that falls gives a negative
    // difference instead of wrapping.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}

double timeTickStep(double totalSeconds, int maxTicks) {
    static const double steps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
    maxTicks = std::max(1, maxTicks);
    if (!(totalSeconds > 0) || !std::isfinite(totalSeconds)) return steps[0];
    // For 200 s and 10 ticks, 15 s would need 13.3 intervals and 30 s needs 6.7, so the step is 30
    // s.
    for (double s : steps)
        if (totalSeconds / s <= maxTicks) return s;
    // Past the table the step is searched in whole hours: 100 h with 8 ticks needs 12.5 h, and 1,
    // 2, 5, 10, 20 stops at 20 h.
    const double hours = totalSeconds / 3600.0 / maxTicks;
    for (double decade = 1;; decade *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * decade >= hours) return 3600.0 * m * decade;
}

TimeAxis timeAxis(double totalSeconds, int maxTicks) {
    TimeAxis axis;
    axis.step = timeTickStep(totalSeconds, maxTicks);
    // The step is tested before the length, because labels in whole seconds would repeat when
    // ticks are 0.5 s apart.
    if (axis.step < 1)
        axis.notation = TimeNotation::tenths;
    else if (std::isfinite(totalSeconds) && totalSeconds >= 3600)
        axis.notation = TimeNotation::hours;
    else
        axis.notation = TimeNotation::minutes;
    return axis;
}

std::string timeTickText(double seconds, TimeNotation notation) {
    return clockText(seconds, notation == TimeNotation::tenths ? 1 : 0, notation == TimeNotation::hours);
}

std::string timeAxisTitle(TimeNotation notation) {
    switch (notation) {
    case TimeNotation::tenths:
        return "time (m:ss.s)";
    case TimeNotation::hours:
        return "time (h:mm:ss)";
    default:
        return "time (m:ss)";
    }
}
