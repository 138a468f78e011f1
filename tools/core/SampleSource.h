// Where the host's audio comes from: a looped WAV clip or a built-in test signal, read in
// blocks at full scale 1. One thread at a time.
#pragma once

#include <cstdint>

#include "tools/core/TestSignals.h"
#include "tools/core/WavDecode.h"

struct SampleSource {
    const StereoClip* clip = nullptr; // when set, played in a loop; not owned
    TestSignal signal;                // otherwise
    int64_t clipPosition = 0;
};

SampleSource clipSource(const StereoClip& clip);
SampleSource signalSource(SignalKind kind, double sampleRate);

double sourceRate(const SampleSource& source);
// n samples per channel; the clip wraps round to its start.
void readSource(SampleSource& source, double* left, double* right, int n);
// Moves to `seconds` from the start (a clip wraps round; negative means 0).
void seekSource(SampleSource& source, double seconds);

// The host's integer scale for a querySampleFormat answer: 2 is 32-bit, anything else 16-bit.
double hostFullScale(int32_t sampleFormat);
