// Loudness per ITU-R BS.1770 (K-weighted, gated; libebur128) of the stereo pair and of its fold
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
    // The 400 ms gating block that ends with this window (none before 400 ms of audio): the
    // energies a span's integrated loudness is gated from.
    bool hasBlock = false;
    double blockEnergy = 0, blockFoldEnergy = 0;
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

class MonoLoudness {
  public:
    explicit MonoLoudness(double sampleRate);
    ~MonoLoudness();
    MonoLoudness(const MonoLoudness&) = delete;
    MonoLoudness& operator=(const MonoLoudness&) = delete;

    bool ok() const;
    // Samples at full scale 1; non-finite ones count as 0. Appends every window completed.
    void feed(const double* left, const double* right, size_t n, std::vector<LoudnessWindow>& done);
    // The last, partial window (if it holds frames).
    void finish(std::vector<LoudnessWindow>& done);
    // Of everything fed so far (libebur128's own gating).
    IntegratedLoudness whole() const;

  private:
    void close(std::vector<LoudnessWindow>& done);

    struct Meters; // libebur128's states of the pair and the fold
    std::unique_ptr<Meters> meters_;
    ReportWindowCut cut_;
    int64_t blockFrames_ = 0; // 400 ms, as libebur128 counts it
    std::vector<double> interleaved_, folded_;
    // The last windows' energies times their frames: momentary and short-term.
    static const int64_t shortTermWindows = 30;
    struct Recent {
        double energy = 0, foldEnergy = 0;
        int64_t frames = 0;
    };
    Recent recent_[shortTermWindows];
    int64_t windowsClosed_ = 0;
};
