#include "scopehost/report/PhaseReport.h"

#include <algorithm>

namespace {

// Window times are multiples of 0.1 s in binary: a passage of five windows must count as 0.5 s.
const double timeSlack = 1e-6;

} // namespace

PhaseReport::PhaseReport(const PhaseReportSettings& settings) : settings_(settings) {}

void PhaseReport::add(const PhaseWindow& w) {
    const PhaseMeasures& m = w.measures;
    PhaseTotals& t = totals_;
    addSums(t.sums, w.sums);
    t.seconds = std::max(t.seconds, w.startSeconds + w.seconds);
    const bool audible = phaseAudible(m, settings_.gateDbfs);
    if (audible) t.audibleSeconds += w.seconds;
    if (m.hasLevels && !audible) t.gatedSeconds += w.seconds;
    if (audible && m.correlation < 0) t.belowZeroSeconds += w.seconds;
    if (audible && (!t.hasWorstMonoLoss || m.monoLossDb < t.worstMonoLossDb)) {
        t.hasWorstMonoLoss = true;
        t.worstMonoLossDb = m.monoLossDb;
        t.worstMonoLossSeconds = w.startSeconds;
    }
    if (audible && (!t.hasLowestCorrelation || m.correlation < t.lowestCorrelation)) {
        t.hasLowestCorrelation = true;
        t.lowestCorrelation = m.correlation;
        t.lowestCorrelationSeconds = w.startSeconds;
    }
    if (m.hasLevels && (!t.hasLoudest || m.meanSquare > t.loudestMeanSquare)) {
        t.hasLoudest = true;
        t.loudestMeanSquare = m.meanSquare;
        t.loudestSeconds = w.startSeconds + w.seconds / 2;
    }

    // Silence and gated windows end a passage, as does any window at or above the threshold.
    if (audible && m.correlation < settings_.threshold) {
        if (!open_) {
            open_ = true;
            current_ = PhasePassage();
            current_.startSeconds = w.startSeconds;
            current_.lowestCorrelation = m.correlation;
            current_.worstMonoLossDb = m.monoLossDb;
        }
        current_.endSeconds = w.startSeconds + w.seconds;
        current_.lowestCorrelation = std::min(current_.lowestCorrelation, m.correlation);
        current_.worstMonoLossDb = std::min(current_.worstMonoLossDb, m.monoLossDb);
    } else {
        closePassage();
    }
}

void PhaseReport::finish() {
    closePassage();
}

void PhaseReport::closePassage() {
    if (open_ && current_.endSeconds - current_.startSeconds >= settings_.minSeconds - timeSlack)
        passages_.push_back(current_);
    open_ = false;
}

const PhasePassage* worstPassage(const std::vector<PhasePassage>& passages) {
    const PhasePassage* worst = nullptr;
    for (const PhasePassage& p : passages)
        if (!worst || p.lowestCorrelation < worst->lowestCorrelation) worst = &p;
    return worst;
}

ReportMoment reportMoment(const PhaseReport& report) {
    ReportMoment moment;
    if (const PhasePassage* p = worstPassage(report.passages())) {
        moment.seconds = (p->startSeconds + p->endSeconds) / 2;
        moment.inPassage = true;
    } else if (report.totals().hasLoudest) {
        moment.seconds = report.totals().loudestSeconds;
    }
    return moment;
}
