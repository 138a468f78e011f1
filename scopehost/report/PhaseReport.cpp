/*
 * Gathers a recording's windows, one at a time, into totals, a histogram of delays and a list of
 * passages. Each window first updates the headline figures; then its steps go to the passage
 * finder, while its diagnosis waits in `held_` until an open or closed span takes it or none can.
 * `finish` has to follow the last window: it closes the open span and works out the whole file's
 * diagnosis. The loudness given to `setWhole` survives that step, so it may come before or after.
 */
#include "scopehost/report/PhaseReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Rounds to the nearest 0.01 ms and clamps to the outer bins, so the result is a valid index:
// 0.237 ms gives 24 + 500 = 524, and 7 ms ends in bin 1000.
int delayHistogramBin(double milliseconds) {
    const long bin = std::lround(milliseconds * 100.0) + delayHistogramZero;
    return static_cast<int>(std::max<long>(0, std::min<long>(bin, delayHistogramBins - 1)));
}

void SpanDiagnoses::add(const WindowDiagnosis& d, bool withLoudness) {
    if (d.hasDelay) {
        if (curve_.cross.empty())
            curve_ = d.delay.curve;
        else
            curve_.add(d.delay.curve);
        // The base of the share tested in `result`: a curve without a correlation is not counted,
        // so silence doesn't weigh against a delay.
        if (d.delay.estimate.hasCorrelation) ++curves_;
        if (d.delay.estimate.found) {
            // Allocated at the first named delay, so `result` has to cope with an empty vector.
            if (named_.empty()) named_.assign(delayHistogramBins, 0);
            ++named_[static_cast<size_t>(delayHistogramBin(d.delay.estimate.milliseconds))];
        }
    }
    if (d.hasBands)
        for (int b = 0; b < bandCount; ++b)
            addSums(bands_[static_cast<size_t>(b)], d.bands.sums[static_cast<size_t>(b)]);
    if (d.hasLoudness && withLoudness) loudness_.add(d.loudness);
    any_ = any_ || d.hasDelay || d.hasBands || d.hasLoudness;
}

SpanDiagnosis SpanDiagnoses::result(double sampleRate) const {
    SpanDiagnosis s;
    s.hasDiagnoses = any_;
    if (!any_) return s;
    if (!curve_.cross.empty() && sampleRate > 0) s.delay = estimateDelay(curve_, sampleRate);
    if (s.delay.found) {
        // The windows must bear the summed peak out. A peak at 0.30 ms is bin 530 and takes the
        // names in bins 525 to 535; of 8 windows with a curve, 4 have to agree, and 3 drop the
        // delay.
        int agreeing = 0;
        const int at = delayHistogramBin(s.delay.milliseconds),
                  reach = static_cast<int>(std::lround(delaySpanAgreementMs * 100));
        for (int bin = std::max(0, at - reach);
             !named_.empty() && bin <= std::min(delayHistogramBins - 1, at + reach); ++bin)
            agreeing += named_[static_cast<size_t>(bin)];
        if (agreeing < delaySpanMinShare * curves_) {
            // Just the finding is withdrawn; the estimate's other fields stay, and
            // `PhaseReport::finish` still reads two of them.
            s.delay.found = false;
            s.delay.milliseconds = 0;
        }
    }
    for (size_t b = 0; b < bandCount; ++b) {
        const PhaseMeasures m = measurePhase(bands_[b]);
        s.hasBand[b] = m.hasCorrelation;
        s.bandCorrelation[b] = m.correlation;
    }
    s.loudness = loudness_.integrated();
    return s;
}

void SpanDiagnoses::clear() {
    *this = SpanDiagnoses();
}

double secondsDelayedBeyond(const PhaseTotals& t, double ms) {
    double seconds = 0;
    // Bins on both sides of zero count. The 1e-9 keeps a bin lying exactly at `ms` out when the
    // product rounds up a little.
    for (int bin = 0; bin < delayHistogramBins; ++bin)
        if (std::abs(bin - delayHistogramZero) * 0.01 > ms + 1e-9)
            seconds += t.delayHistogram[static_cast<size_t>(bin)];
    return seconds;
}

namespace {

PassageFinderSettings finderSettings(const PhaseReportSettings& s) {
    PassageFinderSettings f;
    f.threshold = s.threshold;
    f.minSeconds = s.minSeconds;
    f.gateDbfs = s.gateDbfs;
    return f;
}

} // namespace

PhaseReport::PhaseReport(const PhaseReportSettings& settings)
    : settings_(settings), finder_(finderSettings(settings)) {}

void PhaseReport::add(const PhaseWindow& w) {
    add(w, WindowDiagnosis());
}

void PhaseReport::setWhole(const IntegratedLoudness& loudness, const InputFlags& input) {
    totals_.whole.loudness = loudness;
    totals_.hasInput = true;
    totals_.input = input;
}

void PhaseReport::add(const PhaseWindow& w, const WindowDiagnosis& d) {
    const PhaseMeasures& m = w.measures;
    PhaseTotals& t = totals_;
    addSums(t.sums, w.sums);
    // The end of the furthest window, which makes this the length covered so far, silence
    // included.
    t.seconds = std::max(t.seconds, w.startSeconds + w.seconds);
    const bool audible = phaseAudible(m, settings_.gateDbfs);
    if (audible) t.audibleSeconds += w.seconds;
    // Windows without levels are neither audible nor gated, so the two times needn't add up to
    // `seconds`.
    if (m.hasLevels && !audible) t.gatedSeconds += w.seconds;
    if (audible && m.correlation < 0) t.belowZeroSeconds += w.seconds;
    // A lower value is a worse loss. The flag lets the first audible window in whatever its value,
    // and the strict comparison keeps the earliest of equals.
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
    // Like every headline figure, of audible windows only: a DC step's ring in the filters is
    // no band of the mix.
    if (audible) wholeDiagnoses_.add(d, false);
    if (audible && d.hasLoudness && d.loudness.hasShortTermDifference &&
        (!t.hasWorstShortTermLu || d.loudness.shortTermDifferenceLu < t.worstShortTermLu)) {
        t.hasWorstShortTermLu = true;
        t.worstShortTermLu = d.loudness.shortTermDifferenceLu;
        t.worstShortTermLuSeconds = w.startSeconds;
    }
    if (audible && d.hasDelay && d.delay.estimate.found)
        t.delayHistogram[static_cast<size_t>(delayHistogramBin(d.delay.estimate.milliseconds))] += w.seconds;
    // Not tied to the gate: a file that stays below it still has a loudest moment to picture.
    if (m.hasLevels && (!t.hasLoudest || m.meanSquare > t.loudestMeanSquare)) {
        t.hasLoudest = true;
        t.loudestMeanSquare = m.meanSquare;
        t.loudestSeconds = w.startSeconds + w.seconds / 2;
    }

    // The passages, from the window's steps; its diagnoses wait until a passage takes them or
    // none can.
    if (audible) held_.push_back({w.startSeconds + w.seconds / 2, d});
    // The window is queued before its steps are fed, as any of them may open or close the span
    // that takes it.
    for (int k = 0; k < w.stepCount; ++k) {
        spans_.clear();
        finder_.add(w.steps[static_cast<size_t>(k)], spans_);
        for (const PassageSpan& span : spans_)
            closed(span);
        // After `closed`, which empties `passageDiagnoses_`; taken earlier, windows of a newly
        // opened span would be mixed with the old one and lost.
        takeHeld();
    }
}

// Moves waiting windows as far as the finder's state allows. With a span open from 0.32 s and sure
// to reach 0.62 s, the window with its middle at 0.25 s is dropped, those at 0.35, 0.45 and 0.55 s
// are added, and one at 0.65 s waits. Sums can't be taken back, hence the wait.
void PhaseReport::takeHeld() {
    if (finder_.open()) {
        while (!held_.empty() && held_.front().middle < finder_.openStart())
            held_.pop_front();
        while (!held_.empty() && held_.front().middle < finder_.surelyTo()) {
            passageDiagnoses_.add(held_.front().diagnosis);
            held_.pop_front();
        }
    } else {
        // With no span open, windows that a later span could still reach back to are kept;
        // dropping the rest keeps the queue short.
        while (!held_.empty() && held_.front().middle < finder_.earliestStart())
            held_.pop_front();
    }
}

// The end is known now, so the windows still waiting before it are settled; one whose middle lies
// exactly at the end stays for what follows. A span too short for a passage uses up its windows
// too, and its sums are cleared.
void PhaseReport::closed(const PassageSpan& span) {
    while (!held_.empty() && held_.front().middle < span.endSeconds) {
        if (held_.front().middle >= span.startSeconds) passageDiagnoses_.add(held_.front().diagnosis);
        held_.pop_front();
    }
    if (span.isPassage) {
        PhasePassage p;
        p.startSeconds = span.startSeconds;
        p.endSeconds = span.endSeconds;
        p.lowestCorrelation = span.lowestCorrelation;
        p.worstMonoLossDb = span.worstMonoLossDb;
        p.diagnosis = passageDiagnoses_.result(settings_.sampleRate);
        passages_.push_back(p);
    }
    passageDiagnoses_.clear();
}

void PhaseReport::finish() {
    spans_.clear();
    finder_.finish(spans_);
    for (const PassageSpan& span : spans_)
        closed(span);
    held_.clear();
    // `wholeDiagnoses_` was fed without loudness, so its result would overwrite the meter's
    // figure; it is set aside and put back.
    const IntegratedLoudness loudness = totals_.whole.loudness;
    totals_.whole = wholeDiagnoses_.result(settings_.sampleRate);
    totals_.whole.loudness = loudness;
    // The delay named longest, with its neighbours (the windows' refinement scatters a little).
    DelayEstimate delay;
    totals_.delayedSeconds = 0;
    const std::vector<double>& h = totals_.delayHistogram;
    for (int bin = 0; bin < delayHistogramBins; ++bin) {
        double seconds = 0, weighted = 0;
        // Sums five bins, clamped at the histogram's ends. With 1 s in bin 530 and 3 s in bin 531,
        // the sum is 4 s and the weighted mean (0.30 + 0.93) / 4 = 0.3075 ms.
        for (int k = std::max(0, bin - 2); k <= std::min(delayHistogramBins - 1, bin + 2); ++k) {
            seconds += h[static_cast<size_t>(k)];
            weighted += h[static_cast<size_t>(k)] * (k - delayHistogramZero) * 0.01;
        }
        // The margin keeps rounding from replacing an equal sum, so the lowest bin wins a tie. An
        // empty histogram leaves no delay found.
        if (seconds > totals_.delayedSeconds + 1e-9) {
            totals_.delayedSeconds = seconds;
            delay.found = true;
            delay.milliseconds = weighted / seconds;
        }
    }
    // These two still describe the summed curve; the histogram has no such figures.
    delay.hasCorrelation = totals_.whole.delay.hasCorrelation;
    delay.correlationAtZero = totals_.whole.delay.correlationAtZero;
    totals_.whole.delay = delay;
}

// The pointer leads into `passages` and is valid only until that vector changes.
const PhasePassage* worstPassage(const std::vector<PhasePassage>& passages) {
    const PhasePassage* worst = nullptr;
    for (const PhasePassage& p : passages)
        if (!worst || p.lowestCorrelation < worst->lowestCorrelation) worst = &p;
    return worst;
}

// With neither a passage nor a loudest window the moment stays at 0, the start of the file.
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
