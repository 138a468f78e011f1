#include "scopehost/report/ReportAnalysis.h"

#include <thread>
#include <utility>

ReportAnalysis::ReportAnalysis(double sampleRate, bool parallel)
    : parallel_(parallel), windowing_(sampleRate), loudness_(sampleRate),
      delay_(sampleRate, 0, parallel ? 2 : 1), oddDelay_(sampleRate, 1, parallel ? 2 : 1),
      bands_(sampleRate) {}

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
    for (std::vector<DelayWindow>* delays : {&delayDone_, &oddDelayDone_})
        for (DelayWindow& w : *delays) {
            WindowDiagnosis& d = entry(w.index).window.diagnosis;
            d.delay = std::move(w);
            d.hasDelay = true;
        }
    oddDelayDone_.clear();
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
        if (!all && !(e.hasPhase && d.hasDelay && d.hasBands && d.hasLoudness)) break;
        if (e.hasPhase) done.push_back(std::move(e.window));
        pending_.pop_front();
    }
}

void ReportAnalysis::feed(const double* left, const double* right, size_t n,
                          std::vector<DiagnosedWindow>& done) {
    if (parallel_) {
        // Each measure keeps to its own state and output; the samples are only read. The three
        // slow ones go to threads that end with the block, so nothing outlives a call.
        std::thread delay([&] { delay_.feed(left, right, n, delayDone_); });
        std::thread oddDelay([&] { oddDelay_.feed(left, right, n, oddDelayDone_); });
        std::thread loudness([&] { loudness_.feed(left, right, n, loudnessDone_); });
        std::thread bands([&] { bands_.feed(left, right, n, bandDone_); });
        addInputFrames(input_, left, right, n);
        windowing_.feed(left, right, n, phaseDone_);
        delay.join();
        oddDelay.join();
        loudness.join();
        bands.join();
    } else {
        addInputFrames(input_, left, right, n);
        windowing_.feed(left, right, n, phaseDone_);
        delay_.feed(left, right, n, delayDone_);
        bands_.feed(left, right, n, bandDone_);
        loudness_.feed(left, right, n, loudnessDone_);
    }
    join();
    emit(done, false);
}

void ReportAnalysis::finish(std::vector<DiagnosedWindow>& done) {
    windowing_.finish(phaseDone_);
    delay_.finish(delayDone_);
    if (parallel_) oddDelay_.finish(oddDelayDone_);
    bands_.finish(bandDone_);
    loudness_.finish(loudnessDone_);
    join();
    emit(done, true);
}
