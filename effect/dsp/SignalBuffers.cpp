#include "effect/dsp/SignalPath.h"

#include "effect/dsp/VectorOps.h"

#include <cstdlib>

namespace {

constexpr int bufferCount = 8;

// In allocation order.
double* SignalPath::*const bufferMembers[bufferCount] = {
    &SignalPath::leftBuffer,  &SignalPath::rightBuffer,  &SignalPath::sideBuffer, &SignalPath::midBuffer,
    &SignalPath::angleBuffer, &SignalPath::radiusBuffer, &SignalPath::prevLeft,   &SignalPath::prevRight};

struct BufferSet {
    double* buffers[bufferCount] = {};
    int length = 0;
};

void freeAll(BufferSet& set) {
    for (double*& b : set.buffers) {
        std::free(b);
        b = nullptr;
    }
    set.length = 0;
}

// calloc checks n * 8 for overflow, which matters on the 32-bit target.
BufferSet allocateSet(int n) {
    BufferSet set;
    if (n < 1) return set;
    for (double*& b : set.buffers) {
        b = static_cast<double*>(std::calloc(static_cast<std::size_t>(n), sizeof(double)));
        if (!b) {
            freeAll(set);
            return set;
        }
    }
    set.length = n;
    return set;
}

// Under bufferLock: the new set in, the old one out; a new picture starts.
BufferSet exchange(SignalPath& s, const BufferSet& incoming) {
    BufferSet outgoing;
    TryLockHolder hold(s.bufferLock);
    for (int i = 0; i < bufferCount; ++i) {
        outgoing.buffers[i] = s.*bufferMembers[i];
        s.*bufferMembers[i] = incoming.buffers[i];
    }
    outgoing.length = s.bufferLength;
    s.bufferLength = incoming.length;
    s.fillCount = 0;
    s.blockPos = 0;
    return outgoing;
}

} // namespace

bool allocateBuffers(SignalPath& s) {
    const BufferSet fresh = allocateSet(s.sampleCount);
    BufferSet old = exchange(s, fresh);
    freeAll(old); // after the lock: free() may take the allocator's own lock
    return fresh.length > 0;
}

void releaseBuffers(SignalPath& s) {
    BufferSet old = exchange(s, BufferSet());
    freeAll(old);
}

void clearSmoothingHistory(SignalPath& s) {
    TryLockHolder hold(s.bufferLock);
    if (s.prevLeft) fill(0.0, s.prevLeft, s.bufferLength);
    if (s.prevRight) fill(0.0, s.prevRight, s.bufferLength);
}

void setSmoothing(SignalPath& s, double smoothing) {
    TryLockHolder hold(s.bufferLock);
    s.smoothing = smoothing;
}

void setNormalize(SignalPath& s, int normalize) {
    TryLockHolder hold(s.bufferLock);
    s.normalize = normalize;
}
