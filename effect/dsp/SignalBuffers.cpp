/*
 * Replaces the whole set of sample buffers at once and resets the state that depends on them. A
 * zeroed set is built before bufferLock is taken, exchange trades it for the current one, and the
 * old set is freed afterwards. A failed allocation swaps in an empty set, leaving the path without
 * buffers. The setters only write atomics, which the audio thread reads at its next collection.
 */
#include "effect/dsp/SignalPath.h"

#include <cstdlib>

namespace {

constexpr int shownBufferCount = 6;
constexpr int slotBufferCount = 4;
constexpr int bufferCount = shownBufferCount + pictureSlotCount * slotBufferCount;

double* SignalPath::*const shownMembers[shownBufferCount] = {
    &SignalPath::leftBuffer, &SignalPath::rightBuffer, &SignalPath::sideBuffer,
    &SignalPath::midBuffer,  &SignalPath::angleBuffer, &SignalPath::radiusBuffer};
double* PictureSlot::*const slotMembers[slotBufferCount] = {
    &PictureSlot::left, &PictureSlot::right, &PictureSlot::historyLeft, &PictureSlot::historyRight};

// Every buffer of a signal path, in allocation order.
double** bufferAt(SignalPath& s, int i) {
    // With 6 shown and 4 per slot, i = 11 becomes 5, which is slots[1].right.
    if (i < shownBufferCount) return &(s.*shownMembers[i]);
    i -= shownBufferCount;
    return &(s.slots[i / slotBufferCount].*slotMembers[i % slotBufferCount]);
}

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
            // All or nothing: the buffers already obtained go back, and length 0 tells the caller
            // it failed.
            freeAll(set);
            return set;
        }
    }
    set.length = n;
    return set;
}

// Under bufferLock: the new set in, the old one out; collection and display start afresh.
BufferSet exchange(SignalPath& s, const BufferSet& incoming) {
    BufferSet outgoing;
    TryLockHolder hold(s.bufferLock);
    for (int i = 0; i < bufferCount; ++i) {
        double** member = bufferAt(s, i);
        outgoing.buffers[i] = *member;
        *member = incoming.buffers[i];
    }
    for (PictureSlot& slot : s.slots) {
        slot.smoothing = 0.0;
        slot.normalize = 0;
        slot.historyCleared = false;
        slot.number = 0;
    }
    outgoing.length = s.bufferLength;
    s.bufferLength = incoming.length;
    s.fillCount = 0;
    s.blockPos = 0;
    // The three roles start on different slots. latest lacks pictureFresh, so the display takes
    // nothing until a picture is published.
    s.collecting = 0;
    s.history = 1;
    s.latest.store(1, std::memory_order_relaxed);
    s.showing = 2;
    s.completed = 0;
    // Clears requested earlier are counted as seen, since a new set's history is already zeros.
    s.clearsSeen = s.historyClears.load(std::memory_order_relaxed);
    s.clearPending = false;
    s.shownNumber = 0;
    s.shownStage = noStage;
    return outgoing;
}

} // namespace

bool allocateBuffers(SignalPath& s) {
    const BufferSet fresh = allocateSet(s.sampleCount.load(std::memory_order_relaxed));
    BufferSet old = exchange(s, fresh);
    freeAll(old); // after the lock: free() may take the allocator's own lock
    return fresh.length > 0;
}

void releaseBuffers(SignalPath& s) {
    // The empty set brings bufferLength 0, which makes both processing and display return early.
    BufferSet old = exchange(s, BufferSet());
    freeAll(old);
}

bool changeSampleCount(SignalPath& s, int n) {
    s.sampleCount.store(n, std::memory_order_relaxed);
    return allocateBuffers(s);
}

void clearSmoothingHistory(SignalPath& s) {
    // A count, not a flag: collect compares it with clearsSeen, so several clears between two
    // blocks act as one.
    s.historyClears.fetch_add(1, std::memory_order_relaxed);
}

void setSmoothing(SignalPath& s, double smoothing) {
    s.smoothing.store(smoothing, std::memory_order_relaxed);
}

void setNormalize(SignalPath& s, int normalize) {
    s.normalize.store(normalize, std::memory_order_relaxed);
}
