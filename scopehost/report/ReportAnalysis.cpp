/*
 * Runs four measures side by side over the same frames and hands a window on once its parts are
 * together. Each call to feed fills one list per measure; join files these into a queue by window
 * index, and emit takes windows from the front, so they leave in index order. finish and flush
 * take the same path, and restart empties the queue, the lists and the sums for another stretch of
 * frames.
 */
#include "scopehost/report/ReportAnalysis.h"

#include <utility>

ReportAnalysis::ReportAnalysis(double sampleRate, int64_t firstIndex, bool gatesWhole)
    : rate_(sampleRate), windowing_(sampleRate, firstIndex), loudness_(sampleRate, firstIndex, gatesWhole),
      delay_(sampleRate, firstIndex), bands_(sampleRate, firstIndex) {}

void ReportAnalysis::restart(int64_t firstIndex) {
    windowing_ = PhaseWindowing(rate_, firstIndex);
    loudness_.restart(firstIndex);
    delay_.restart(firstIndex);
    bands_ = BandCorrelation(rate_, firstIndex);
    input_ = InputSums();
    pending_.clear();
    phaseDone_.clear();
    delayDone_.clear();
    bandDone_.clear();
    loudnessDone_.clear();
}

// The queue has no gaps, so an index is found by its distance from the front. With 7 to 9 queued,
// asking for 11 adds 10 and 11 and returns position 4.
ReportAnalysis::Entry& ReportAnalysis::entry(int64_t index) {
    if (pending_.empty()) {
        pending_.emplace_back();
        pending_.back().window.phase.index = index;
    }
    // Below 10 Hz some windows hold no frames; an index is never older than the front.
    while (pending_.back().window.phase.index < index) {
        const int64_t next = pending_.back().window.phase.index + 1;
        pending_.emplace_back();
        pending_.back().window.phase.index = next;
    }
    return pending_[static_cast<size_t>(index - pending_.front().window.phase.index)];
}

void ReportAnalysis::join() {
    for (PhaseWindow& w : phaseDone_) {
        Entry& e = entry(w.index);
        e.window.phase = std::move(w);
        e.hasPhase = true;
    }
    for (DelayWindow& w : delayDone_) {
        WindowDiagnosis& d = entry(w.index).window.diagnosis;
        d.delay = std::move(w);
        d.hasDelay = true;
    }
    for (BandWindow& w : bandDone_) {
        WindowDiagnosis& d = entry(w.index).window.diagnosis;
        d.bands = w;
        d.hasBands = true;
    }
    for (LoudnessWindow& w : loudnessDone_) {
        WindowDiagnosis& d = entry(w.index).window.diagnosis;
        d.loudness = w;
        d.hasLoudness = true;
    }
    phaseDone_.clear();
    delayDone_.clear();
    bandDone_.clear();
    loudnessDone_.clear();
}

void ReportAnalysis::emit(std::vector<DiagnosedWindow>& done, bool all) {
    while (!pending_.empty()) {
        Entry& e = pending_.front();
        const WindowDiagnosis& d = e.window.diagnosis;
        // The first incomplete window holds back all behind it, even complete ones, which keeps
        // the order. With `all` it goes out as it is, its missing parts unset.
        if (!all && !(e.hasPhase && d.hasDelay && d.hasBands && d.hasLoudness)) break;
        // An entry without a phase window only filled a gap in the indices and is dropped.
        if (e.hasPhase) done.push_back(std::move(e.window));
        pending_.pop_front();
    }
}

void ReportAnalysis::feed(const double* left, const double* right, size_t n,
                          std::vector<DiagnosedWindow>& done, bool countInput) {
    if (countInput) addInputFrames(input_, left, right, n);
    windowing_.feed(left, right, n, phaseDone_);
    delay_.feed(left, right, n, delayDone_);
    bands_.feed(left, right, n, bandDone_);
    loudness_.feed(left, right, n, loudnessDone_);
    join();
    emit(done, false);
}

void ReportAnalysis::finish(std::vector<DiagnosedWindow>& done) {
    windowing_.finish(phaseDone_);
    delay_.finish(delayDone_);
    bands_.finish(bandDone_);
    loudness_.finish(loudnessDone_);
    join();
    emit(done, true);
}

void ReportAnalysis::flush(std::vector<DiagnosedWindow>& done) {
    // Only the delay lags behind the others, so it alone is asked for what it holds back.
    delay_.flush(delayDone_);
    join();
    emit(done, false);
}
