// Where the host's audio comes from: a looped WAV stream or a built-in test signal, read in
// blocks at full scale 1. One thread at a time.
#pragma once

#include <cstdint>

#include "scopehost/audio/TestSignals.h"
#include "scopehost/audio/WavStream.h"

struct SampleSource {
    WavStream* wav = nullptr; // when set, played in a loop; not owned
    TestSignal signal;        // otherwise
};

SampleSource wavSource(WavStream& wav);
SampleSource signalSource(SignalKind kind, double sampleRate);

double sourceRate(const SampleSource& source);
// n samples per channel; the file wraps round to its start. After a read error, silence.
void readSource(SampleSource& source, double* left, double* right, int n);
// Moves to `seconds` from the start (a file wraps round; negative means 0).
void seekSource(SampleSource& source, double seconds);

// The host's integer scale for a querySampleFormat answer: 2 is 32-bit, anything else 16-bit.
double hostFullScale(int32_t sampleFormat);
