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
template <class Sample> void passThrough(const Sample* in, Sample* out, int length) {
    if (!out || length == 0) return;
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(Sample);
    if (!in)
        std::memset(out, 0, bytes);
    else if (in != out)
        std::memmove(out, in, bytes);
}

template <class Sample> void collectChannel(const Sample* in, int from, double k, double* dst, int n) {
    if (in)
        scaleFiniteInto(in + from, k, dst, n);
    else
        fill(0.0, dst, n);
}

// The history the published picture leaves for indices [from, from + n): its smoothed samples,
// or its own history where it was not smoothed.
void workOutHistory(const PictureSlot& done, PictureSlot& next, int from, int n) {
    const double* left = done.historyCleared ? nullptr : done.historyLeft + from;
    const double* right = done.historyCleared ? nullptr : done.historyRight + from;
    if (done.smoothing > 0) {
        smoothInto(done.left + from, left, done.smoothing, next.historyLeft + from, n);
        smoothInto(done.right + from, right, done.smoothing, next.historyRight + from, n);
    } else if (left) {
        std::memcpy(next.historyLeft + from, left, static_cast<std::size_t>(n) * sizeof(double));
        std::memcpy(next.historyRight + from, right, static_cast<std::size_t>(n) * sizeof(double));
    } else {
        fill(0.0, next.historyLeft + from, n);
        fill(0.0, next.historyRight + from, n);
    }
}

// The complete picture goes to the display with this call's settings; the slot the display left
// (or the one published before) collects the next.
void publish(SignalPath& s, double smoothing, int normalize) {
    PictureSlot& done = s.slots[s.collecting];
    done.smoothing = smoothing;
    done.normalize = normalize;
    done.historyCleared = s.clearPending;
    done.number = ++s.completed;
    s.clearPending = false;
    const int free =
        s.latest.exchange(s.collecting | pictureFresh, std::memory_order_acq_rel) & ~pictureFresh;
    s.history = s.collecting;
    s.collecting = free;
}

// Under bufferLock, buffers present. A picture may span blocks (fillCount carries it) and a block
// may complete several pictures, each published in turn.
template <class Sample> void collect(SignalPath& s, const Sample* left, const Sample* right, int length) {
    const int n = s.bufferLength;
    const double smoothing = s.smoothing.load(std::memory_order_relaxed);
    const int normalize = s.normalize.load(std::memory_order_relaxed);
    const uint32_t clears = s.historyClears.load(std::memory_order_relaxed);
    if (clears != s.clearsSeen) {
        s.clearsSeen = clears;
        s.clearPending = true;
    }
    if (s.fillCount < 0 || s.fillCount >= n) s.fillCount = 0;
    s.blockPos = 0;
    while (s.blockPos < length) {
        const int remaining = length - s.blockPos;
        const int count = n - s.fillCount < remaining ? n - s.fillCount : remaining;
        PictureSlot& slot = s.slots[s.collecting];
        collectChannel(left, s.blockPos, s.inverseFullScale, slot.left + s.fillCount, count);
        collectChannel(right, s.blockPos, s.inverseFullScale, slot.right + s.fillCount, count);
        workOutHistory(s.slots[s.history], slot, s.fillCount, count);
        s.fillCount += count;
        s.blockPos += count;
        if (s.fillCount == n) {
            s.fillCount = 0;
            publish(s, smoothing, normalize);
        }
    }
    s.blockPos = 0;
}

// Both hosts' blocks: the copy through, then the collection under the try-lock.
template <class Sample>
void processBlock(SignalPath& s, const Sample* const inputs[channelCount],
                  Sample* const outputs[channelCount], int blockLength) {
    DenormalGuard denormalGuard;
    const int length = blockLength > 0 ? blockLength : 0;

    for (int ch = 0; ch < channelCount; ++ch)
        passThrough(inputs[ch], outputs[ch], length);

    if (length == 0) return;
    if (!s.bufferLock.tryLock()) {
        s.skippedBlocks.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (s.bufferLength > 0 && s.slots[0].left)
        collect(s, inputs[0], inputs[1], length);
    else
        s.skippedBlocks.fetch_add(1, std::memory_order_relaxed);
    s.bufferLock.unlock();
}

} // namespace

void smoothInto(const double* x, const double* history, double smoothing, double* dst, int n) {
    const double keep = 1.0 - smoothing;
    if (history)
        storeGroupwise(dst, n, [&](int i) {
            const double old = history[i] * smoothing;
            const double fresh = x[i] * keep;
            return old + fresh;
        });
    else
        storeGroupwise(dst, n, [&](int i) {
            const double old = 0.0 * smoothing;
            const double fresh = x[i] * keep;
            return old + fresh;
        });
}

int processHostBlock(SignalPath& s, double*** inputs, double*** outputs, int blockLength) {
    const double* const in[channelCount] = {channelSamples(inputs, 0), channelSamples(inputs, 1)};
    double* const out[channelCount] = {channelSamples(outputs, 0), channelSamples(outputs, 1)};
    processBlock(s, in, out, blockLength);
    return 1;
}

void processFloatBlock(SignalPath& s, const float* const inputs[2], float* const outputs[2], int length) {
    processBlock(s, inputs, outputs, length);
}
