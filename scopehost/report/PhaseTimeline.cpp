#include "scopehost/report/PhaseTimeline.h"

#include <algorithm>
#include <cmath>

PhaseTimeline::PhaseTimeline(int maxColumns, double totalSeconds, double gateDbfs)
    : totalSeconds_(std::isfinite(totalSeconds) && totalSeconds > 0 ? totalSeconds : phaseWindowSeconds),
      gateDbfs_(gateDbfs) {
    const double windows = std::ceil(totalSeconds_ / phaseWindowSeconds - 1e-9);
    const int count =
        static_cast<int>(std::max(1.0, std::min(static_cast<double>(std::max(1, maxColumns)), windows)));
    columns_.resize(static_cast<size_t>(count));
}

void PhaseTimeline::add(const PhaseWindow& w) {
    // By the window's middle, so that rounding never puts two windows' worth into one column.
    const double at = position(w.startSeconds + w.seconds / 2); // past the end: the last column
    const int i = std::max(0, std::min(columns() - 1, static_cast<int>(std::floor(at * columns()))));
    TimelineColumn& c = columns_[static_cast<size_t>(i)];
    ++c.windows;
    if (!phaseAudible(w.measures, gateDbfs_)) return;
    addSums(c.sums, w.sums);
    if (w.measures.hasCorrelation && (!c.hasLowest || w.measures.correlation < c.lowestCorrelation)) {
        c.hasLowest = true;
        c.lowestCorrelation = w.measures.correlation;
    }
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
    const double t = c < 0 ? c + 1 : c;
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}

double timeTickStep(double totalSeconds, int maxTicks) {
    static const double steps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
    maxTicks = std::max(1, maxTicks);
    if (!(totalSeconds > 0) || !std::isfinite(totalSeconds)) return steps[0];
    for (double s : steps)
        if (totalSeconds / s <= maxTicks) return s;
    const double hours = totalSeconds / 3600.0 / maxTicks;
    for (double decade = 1;; decade *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * decade >= hours) return 3600.0 * m * decade;
}
