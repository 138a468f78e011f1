// Loudness per ITU-R BS.1770 (K-weighted by libebur128, gated) of the stereo pair and of its fold
// to mono, (L + R) / 2, as one speaker plays it: whole file, per 100 ms window (momentary, 400 ms;
// short-term, 3 s) and over any span of windows, with the fold's difference in LU.
// The fold is measured as dual mono (counted on both speakers), so material with L = R differs
// by 0 LU and only what cancels in the sum loses loudness, as the report's mono loss does.
#pragma once

#include "scopehost/report/ReportWindowCut.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Loudness below this reads as it (LUFS); a fold that cancels entirely differs by -120 LU.
const double loudnessFloorLufs = -120.0;
// BS.1770's absolute gate: blocks quieter than this are left out of integrated loudness, and a
// window's difference is not given below it (the stereo pair's momentary loudness).
const double loudnessAbsoluteGateLufs = -70.0;

// A mean square of the K-weighted channels, summed over channels, in LUFS (clamped at the floor).
double loudnessOfEnergy(double energy);

struct LoudnessWindow {
    int64_t index = 0;      // the report's window
    int64_t startFrame = 0; // its first frame
    double momentaryLufs = loudnessFloorLufs, momentaryFoldLufs = loudnessFloorLufs;
    double shortTermLufs = loudnessFloorLufs, shortTermFoldLufs = loudnessFloorLufs;
    // Fold minus stereo, in LU (<= 0 for what cancels); only where the stereo pair reaches the
    // absolute gate.
    bool hasMomentaryDifference = false, hasShortTermDifference = false;
    double momentaryDifferenceLu = 0, shortTermDifferenceLu = 0;
    // The 400 ms gating block that ends with this window (none before 400 ms of audio, nor at
    // a file's short last window): the energies a span's integrated loudness is gated from.
    bool hasBlock = false;
    double blockEnergy = 0, blockFoldEnergy = 0;
    // The window's own K-weighted energies (mean squares) and frames: all the rest follows from
    // these and the windows before (LoudnessHistory).
    double energy = 0, foldEnergy = 0;
    int64_t frames = 0;
};

struct IntegratedLoudness {
    bool hasLoudness = false; // a block of the stereo pair passed both gates
    double lufs = loudnessFloorLufs;
    double foldLufs = loudnessFloorLufs; // its own gates: the fold as a listener on one speaker hears it
    bool hasDifference = false;
    double differenceLu = 0; // fold minus stereo, at least -120
};

// BS.1770-4 gating over a span's blocks: absolute -70 LUFS, then relative -10 LU below the mean
// of what passed; each of the pair and the fold gated on its own blocks.
class LoudnessSpan {
  public:
    // Counts the window; its block joins once it lies wholly in the span (the fourth window on).
    void add(const LoudnessWindow& w);
    IntegratedLoudness integrated() const;
    void clear();

  private:
    int64_t windows_ = 0;
    std::vector<double> stereo_, fold_;
};

IntegratedLoudness gatedLoudness(const std::vector<double>& stereoBlocks,
                                 const std::vector<double>& foldBlocks);

// Momentary and short-term loudness, their differences and the gating blocks, from the windows'
// own energies in the order of the file (the 4 and 30 windows before, the time before the start
// as silence), and the whole file's gating over those blocks in fixed memory: a histogram of
// 0.01 LU bins that keeps each bin's exact energy sum, so only the relative gate's own bin is
// rounded. A file read in parts gets its windows completed here in order.
class LoudnessHistory {
  public:
    // `gatesWhole` false: windows only, no whole file (and none of the histogram's memory).
    explicit LoudnessHistory(double sampleRate, bool gatesWhole = true);
    void complete(LoudnessWindow& w);
    IntegratedLoudness whole() const;

    static const int64_t shortTermWindows = 30;

  private:
    struct Histogram {
        std::vector<int64_t> count;
        std::vector<double> sum;
        Histogram();
        void add(double energy);
        bool gated(double& lufs) const; // false: no block passed the absolute gate
    };
    ReportWindowCut cut_;     // for the windows' whole lengths
    int64_t blockFrames_ = 0; // 400 ms, as libebur128 counts it
    struct Recent {
        double energy = 0, foldEnergy = 0;
        int64_t frames = 0;
    };
    Recent recent_[shortTermWindows];
    int64_t windows_ = 0, frames_ = 0;
    bool gatesWhole_;
    std::unique_ptr<Histogram> stereo_, fold_;
};

class MonoLoudness {
  public:
    // From window `firstIndex` on, as ReportWindowCut. `gatesWhole` false: no whole file (a
    // part of one, whose windows are completed in order elsewhere).
    explicit MonoLoudness(double sampleRate, int64_t firstIndex = 0, bool gatesWhole = true);
    ~MonoLoudness();
    MonoLoudness(const MonoLoudness&) = delete;
    MonoLoudness& operator=(const MonoLoudness&) = delete;

    bool ok() const;
    // As newly made from window `firstIndex` on (the meters' memory kept where it can be).
    void restart(int64_t firstIndex);
    // Samples at full scale 1; non-finite ones count as 0. Appends every window completed.
    void feed(const double* left, const double* right, size_t n, std::vector<LoudnessWindow>& done);
    // The last, partial window (if it holds frames).
    void finish(std::vector<LoudnessWindow>& done);
    // Of everything fed so far: the gating of its windows' blocks.
    IntegratedLoudness whole() const { return history_.whole(); }

  private:
    void close(std::vector<LoudnessWindow>& done);

    struct Meters; // libebur128's states of the mid and the side
    void startMeters();

    std::unique_ptr<Meters> meters_;
    bool gatesWhole_;
    ReportWindowCut cut_;
    std::vector<double> mid_, side_;
    LoudnessHistory history_;
};
