// Every measure of the report over one stream of frames, joined window by window: the phase
// window with its delay, three bands and fold loudness, and the stream's input sums. The
// delay's windows come 5 ms after the others, so a few windows wait here for it. One thread;
// SegmentedAnalysis runs many of these over the parts of a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "scopehost/report/BandCorrelation.h"
#include "scopehost/report/ChannelDelay.h"
#include "scopehost/report/InputFlags.h"
#include "scopehost/report/MonoLoudness.h"
#include "scopehost/report/PhaseWindows.h"

// What a window holds beyond its phase measures; a part it lacks (the end of a file) is unset.
struct WindowDiagnosis {
    bool hasDelay = false;
    DelayWindow delay;
    bool hasBands = false;
    BandWindow bands;
    bool hasLoudness = false;
    LoudnessWindow loudness;
};

struct DiagnosedWindow {
    PhaseWindow phase;
    WindowDiagnosis diagnosis;
};

class ReportAnalysis {
  public:
    // From window `firstIndex` on, as ReportWindowCut: the frames fed start at its first frame.
    // `gatesWhole` false: no whole-file loudness (a part of a file).
    explicit ReportAnalysis(double sampleRate, int64_t firstIndex = 0, bool gatesWhole = true);
    // As newly made from window `firstIndex` on, the measures' memory kept where it can be.
    void restart(int64_t firstIndex);
    // Samples at full scale 1. Appends every window whose measures are all in. `countInput`
    // false leaves the frames out of the input sums (frames read only to settle the filters).
    void feed(const double* left, const double* right, size_t n, std::vector<DiagnosedWindow>& done,
              bool countInput = true);
    // The rest, the last one partial.
    void finish(std::vector<DiagnosedWindow>& done);
    // Every window whose frames are all in, though more frames may follow (a part of a file).
    void flush(std::vector<DiagnosedWindow>& done);

    double sampleRate() const { return windowing_.sampleRate(); }
    int64_t framesSeen() const { return windowing_.framesSeen(); }
    const InputSums& inputSums() const { return input_; }
    IntegratedLoudness wholeLoudness() const { return loudness_.whole(); }
    bool loudnessOk() const { return loudness_.ok(); }

  private:
    struct Entry {
        DiagnosedWindow window;
        bool hasPhase = false;
    };
    Entry& entry(int64_t index);
    void join();
    void emit(std::vector<DiagnosedWindow>& done, bool all);

    double rate_;
    PhaseWindowing windowing_;
    MonoLoudness loudness_;
    ChannelDelay delay_;
    BandCorrelation bands_;
    InputSums input_;
    std::deque<Entry> pending_; // by window index, contiguous
    std::vector<PhaseWindow> phaseDone_;
    std::vector<DelayWindow> delayDone_;
    std::vector<BandWindow> bandDone_;
    std::vector<LoudnessWindow> loudnessDone_;
};
