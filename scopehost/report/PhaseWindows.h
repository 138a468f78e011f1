// The phase measures of a recording, window by window: sums gathered in one pass over the
// samples (full scale 1), turned into correlation, balance, width, peaks and mono loss.
// Samples come as the WAV decoder gives them; a non-finite one, or one beyond the float range,
// still counts as 0 here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Seconds per window of the report.
const double phaseWindowSeconds = 0.1;
const double phaseWindowsPerSecond = 10.0;
// A window whose level, each channel's DC removed, is below this (-100 dBFS RMS) is silence:
// below 16-bit dither. The level is both channels' together, so that no edge falls between two
// channels of the same near-silent sound; DC alone is silence.
const double phaseSilenceRms = 1e-5;
// Within a window that is not silence, a channel this far below the other (100 dB, in RMS) or
// quite flat has nothing to correlate: the correlation is 0.
const double phaseFlatRatio = 1e-5;
// Windows quieter than this (dBFS RMS, DC removed) stay out of the headline figures unless set
// otherwise (--gate): dither, fade tails and room noise are no phase trouble.
const double phaseDefaultGateDbfs = -70.0;
// Levels in dB are clamped to +-phaseDbLimit (a silent side, a mono sum that cancels fully).
const double phaseDbLimit = 120.0;
// Side over mid when the mid cancels: a figure, not infinity.
const double phaseWidthLimit = 1000.0;

struct PhaseSums {
    int64_t frames = 0;
    double sumL = 0, sumR = 0;
    double sumLL = 0, sumRR = 0, sumLR = 0;
    double peakL = 0, peakR = 0; // largest magnitudes
};

void addFrames(PhaseSums& sums, const double* left, const double* right, size_t n);
void addSums(PhaseSums& into, const PhaseSums& more);

struct PhaseMeasures {
    // Pearson over the window. Undefined when neither channel varies (silence, DC); 0 when
    // only one side does, which has nothing to correlate with.
    bool hasCorrelation = false;
    double correlation = 0;
    // Undefined when both channels are silent.
    bool hasLevels = false;
    double balanceDb = 0;  // left RMS over right RMS
    double width = 0;      // side RMS over mid RMS, mid = (L + R) / 2, side = (R - L) / 2
    double monoLossDb = 0; // RMS of (L + R) / 2 against the mean of the left and right RMS; <= 0
    double peakLeftDbfs = -phaseDbLimit, peakRightDbfs = -phaseDbLimit;
    double meanSquare = 0;            // (L^2 + R^2) / 2 over the frames, each channel's DC removed: how loud
    double levelDbfs = -phaseDbLimit; // that as dBFS RMS
};

PhaseMeasures measurePhase(const PhaseSums& sums);
// The correlation alone, as measurePhase gives it; false where it has none (silence).
bool phaseCorrelation(const PhaseSums& sums, double& correlation);

// A window loud enough for the headline figures and the timeline: not silence, and at or above
// the gate (dBFS RMS).
inline bool phaseAudible(const PhaseMeasures& m, double gateDbfs) {
    return m.hasLevels && m.levelDbfs >= gateDbfs;
}

// A window's tenths, 10 ms each (frames from floor(j * rate / 100)): a passage's edges are found to
// a step, whatever their phase against the windows.
const int phaseStepsPerWindow = 10;

struct PhaseStep {
    double startSeconds = 0;
    double seconds = 0;
    PhaseSums sums;
};

struct PhaseWindow {
    int64_t index = 0;       // the index-th window of phaseWindowSeconds
    int64_t startFrame = 0;  // its first frame
    double startSeconds = 0; // startFrame over the rate
    double seconds = 0;      // the last window of a file may be short
    PhaseSums sums;          // its steps' together
    PhaseMeasures measures;
    int stepCount = 0; // steps holding frames, in time order (fewer at the end, or below 100 Hz)
    std::array<PhaseStep, phaseStepsPerWindow> steps;
};

// Cuts a stream of frames into windows of phaseWindowSeconds (frame boundaries at
// floor(k * rate / 10), so any rate keeps exact window times) and each window into its steps.
// One thread.
class PhaseWindowing {
  public:
    // From window `firstIndex` on: the frames fed start at that window's first frame.
    explicit PhaseWindowing(double sampleRate, int64_t firstIndex = 0);
    // Appends every window the frames complete to `done`.
    void feed(const double* left, const double* right, size_t n, std::vector<PhaseWindow>& done);
    // The last, partial window (if it holds frames).
    void finish(std::vector<PhaseWindow>& done);
    double sampleRate() const { return rate_; }
    int64_t framesSeen() const { return framesSeen_; }

  private:
    int64_t boundary(int64_t index) const;
    int64_t stepBoundary(int64_t step) const;
    void closeStep(std::vector<PhaseWindow>& done);
    void close(std::vector<PhaseWindow>& done);

    double rate_;
    int64_t index_ = 0;
    int64_t step_ = 0; // the step being filled, counted from the file's start
    int64_t framesSeen_ = 0;
    int64_t stepEnd_ = 0; // first frame of the next step
    PhaseSums stepSums_;
    PhaseWindow window_; // its steps so far
};
