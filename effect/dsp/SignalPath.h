#pragma once

#include "effect/dsp/TryLock.h"

// The signal path of the effect: host blocks in, picture buffers out.
//
// Threads: the audio thread touches the fields below only inside processHostBlock, and there only
// while it holds bufferLock. Control threads change them only while holding bufferLock, which the
// functions here take for them (use TryLockHolder for anything else, e.g. `smoothing`).
// sampleCount is the exception: only control threads read it (allocateBuffers does), the audio
// thread works on bufferLength, so sampleCount may be set freely before a reallocation. A reader
// of the picture buffers on another thread may hold bufferLock as well: the audio thread then
// skips collecting that block rather than write under the reader or lose its buffers.
struct SignalPath {
    int sampleCount = 1024; // N of the next allocation
    int normalize = 1;      // normalize only when exactly 1
    double smoothing = 0.6;
    double inverseFullScale = 1.0 / 32768.0;
    int blockPos = 0;     // 0 between calls
    int fillCount = 0;    // samples of the picture being collected
    int bufferLength = 0; // samples in each buffer as allocated; 0 while they do not exist
    double* leftBuffer = nullptr;
    double* rightBuffer = nullptr;
    double* sideBuffer = nullptr;
    double* midBuffer = nullptr;
    double* angleBuffer = nullptr;
    double* radiusBuffer = nullptr;
    double* prevLeft = nullptr;
    double* prevRight = nullptr;
    TryLock bufferLock; // excludes reallocation from process
};

// Control thread. Allocates the eight buffers with sampleCount zeros each and swaps them in for
// any previous ones, which are freed; the picture restarts (fillCount 0). Returns false and
// leaves all eight null (previous ones freed) if sampleCount < 1 or an allocation fails.
// bufferLock is held only for the swap, so the audio thread misses at most one block.
bool allocateBuffers(SignalPath& s);

// Control thread. Frees the eight buffers and sets them null; fillCount 0.
void releaseBuffers(SignalPath& s);

// Control thread. Zeroes prevLeft and prevRight if they exist.
void clearSmoothingHistory(SignalPath& s);

// Control thread. Store a setting under bufferLock, so that it never changes inside a picture.
void setSmoothing(SignalPath& s, double smoothing);
void setNormalize(SignalPath& s, int normalize);

// Audio thread: the whole of the effect's process(). Always returns 1.
// inputs and outputs are arrays of two entries (left, right); entry ch points to a location that
// holds the address of channel ch's blockLength samples, or null. The outputs get a bit-exact copy
// of the inputs (zeros for a missing input, nothing for a missing output), then the inputs are
// collected into the picture, which is processed each time it is complete. A null array counts as
// two missing channels, a negative blockLength as 0. The collection is skipped for this block when
// the buffers do not exist or a control thread holds bufferLock. Runs with denormals flushed and
// gives the caller's floating-point state back; no allocation, no waiting, no OS calls.
int processHostBlock(SignalPath& s, double*** inputs, double*** outputs, int blockLength);

// Audio thread (or any single thread while nothing else touches s): one complete picture in
// leftBuffer and rightBuffer becomes smoothed, normalized, mid/side and polar. Does nothing while
// the buffers do not exist.
void processBlock(SignalPath& s);
