#include "effect/dsp/SignalPath.h"

#include "effect/dsp/DenormalGuard.h"
#include "effect/dsp/VectorOps.h"

#include <cstring>

namespace {

constexpr int channelCount = 2;

// The host's entry for channel ch holds the address of its samples; a null array or entry is
// taken as a missing channel.
double* channelSamples(double*** pins, int ch) {
    if (!pins || !pins[ch]) return nullptr;
    return *pins[ch];
}

// The bytes as given (NaN payloads included); zeros for a missing input; nothing for a missing
// output. An in-place host hands the same buffer both ways.
void passThrough(const double* in, double* out, int length) {
    if (!out || length == 0) return;
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(double);
    if (!in)
        std::memset(out, 0, bytes);
    else if (in != out)
        std::memmove(out, in, bytes);
}

void collectChannel(const double* in, int from, double k, double* dst, int n) {
    if (in)
        scaleFiniteInto(in + from, k, dst, n);
    else
        fill(0.0, dst, n);
}

// Under bufferLock, buffers present. A picture may span blocks (fillCount carries it) and a block
// may complete several pictures, each processed in turn.
void collect(SignalPath& s, const double* left, const double* right, int length) {
    const int n = s.bufferLength;
    if (s.fillCount < 0 || s.fillCount >= n) s.fillCount = 0;
    s.blockPos = 0;
    while (s.blockPos < length) {
        const int remaining = length - s.blockPos;
        const int count = n - s.fillCount < remaining ? n - s.fillCount : remaining;
        collectChannel(left, s.blockPos, s.inverseFullScale, s.leftBuffer + s.fillCount, count);
        collectChannel(right, s.blockPos, s.inverseFullScale, s.rightBuffer + s.fillCount, count);
        s.fillCount += count;
        s.blockPos += count;
        if (s.fillCount == n) {
            s.fillCount = 0;
            processBlock(s);
        }
    }
    s.blockPos = 0;
}

} // namespace

int processHostBlock(SignalPath& s, double*** inputs, double*** outputs, int blockLength) {
    DenormalGuard denormalGuard;
    const int length = blockLength > 0 ? blockLength : 0;

    for (int ch = 0; ch < channelCount; ++ch)
        passThrough(channelSamples(inputs, ch), channelSamples(outputs, ch), length);

    if (length == 0 || !s.bufferLock.tryLock()) return 1;
    if (s.bufferLength > 0 && s.leftBuffer)
        collect(s, channelSamples(inputs, 0), channelSamples(inputs, 1), length);
    s.bufferLock.unlock();
    return 1;
}
