// What the report says about its input before any phase figure: a mono source (one channel,
// played on both), dual mono (two identical channels), a silent channel, channels beyond the
// first two that were dropped, and DC on a channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A channel's mean over the file beyond this (dBFS, of full scale 1) is reported as DC: -60 dBFS
// is 0.1 % of full scale, well above dither's mean and below any offset that costs headroom.
const double inputDefaultDcDbfs = -60.0;
// Two channels are dual mono when their difference is this far (dB, in RMS) below their sum,
// or exactly nothing: 16-bit rounding of one mono source stays below it, two microphones never do.
const double inputDualMonoDb = -90.0;
// A channel whose RMS is below this while the other's is not is silent (-100 dBFS, as the
// report's silence).
const double inputSilentDbfs = -100.0;

// Sums over the whole file, in one pass; full scale 1, non-finite samples as 0.
struct InputSums {
    int64_t frames = 0;
    double sumL = 0, sumR = 0;
    double sumLL = 0, sumRR = 0;
    double sumDiff2 = 0; // (L - R)^2
    double sumSum2 = 0;  // (L + R)^2
};

void addInputFrames(InputSums& sums, const double* left, const double* right, size_t n);
void addInputSums(InputSums& into, const InputSums& more);

struct InputFlags {
    int channels = 2;        // of the file
    bool monoSource = false; // one channel, played on both
    bool dualMono = false;   // two channels (of several, the first two) carry the same signal
    bool leftSilent = false, rightSilent = false;
    int droppedChannels = 0;        // beyond the first two
    double dcLeft = 0, dcRight = 0; // each channel's mean, full scale 1
    double dcLeftDbfs = -120, dcRightDbfs = -120;
    bool dcLeftFlagged = false, dcRightFlagged = false;
};

InputFlags inputFlags(const InputSums& sums, int fileChannels, double dcThresholdDbfs = inputDefaultDcDbfs);

// One line each, in the order above; none for a plain stereo file without DC.
std::vector<std::string> inputFlagLines(const InputFlags& flags);
