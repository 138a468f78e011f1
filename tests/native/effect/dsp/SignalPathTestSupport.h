#pragma once

#include "effect/dsp/SignalPath.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Two host channels laid out as process() receives them: each entry points at a slot that holds
// the address of the channel's samples.
struct HostChannels {
    explicit HostChannels(int length, double value = 0.0) {
        for (int ch = 0; ch < 2; ++ch) {
            samples[ch].assign(length > 0 ? length : 0, value);
            addresses[ch] = samples[ch].data();
        }
    }
    HostChannels(const HostChannels&) = delete;
    HostChannels& operator=(const HostChannels&) = delete;

    double*** pins() { return entries; }
    void drop(int ch) { addresses[ch] = nullptr; }

    std::vector<double> samples[2];
    double* addresses[2] = {nullptr, nullptr};
    double** entries[2] = {&addresses[0], &addresses[1]};
};

// A signal path whose buffers exist for the scope.
struct AllocatedPath {
    explicit AllocatedPath(int n) {
        s.sampleCount = n;
        allocateBuffers(s);
    }
    ~AllocatedPath() { releaseBuffers(s); }
    AllocatedPath(const AllocatedPath&) = delete;
    AllocatedPath& operator=(const AllocatedPath&) = delete;

    SignalPath s;
};

inline std::uint64_t bitsOf(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double fromBits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// One whole picture of exactly these full-scale values fed through process as a host does (host
// scale 32768, which scales back exactly), then taken and worked to every stage as the display
// does. The shown picture is in leftBuffer .. radiusBuffer.
inline void feedPicture(SignalPath& s, const std::vector<double>& left, const std::vector<double>& right) {
    const int n = static_cast<int>(left.size());
    HostChannels in(n), out(n);
    for (int i = 0; i < n; ++i) {
        in.samples[0][i] = left[i] * 32768.0;
        in.samples[1][i] = right[i] * 32768.0;
    }
    processHostBlock(s, in.pins(), out.pins(), n);
    showLatestPicture(s, polarStage);
}

inline void feedConstantPicture(SignalPath& s, double left, double right) {
    feedPicture(s, std::vector<double>(s.bufferLength, left), std::vector<double>(s.bufferLength, right));
}

// The picture being collected, as far as it is.
inline double* collectedLeft(SignalPath& s) {
    return s.slots[s.collecting].left;
}
inline double* collectedRight(SignalPath& s) {
    return s.slots[s.collecting].right;
}

// The smoothing history the latest complete picture leaves for the next one, as the audio thread
// works it out while it collects the next picture: fed here as one more picture of zeros, which
// also completes.
struct History {
    std::vector<double> left, right;
};
inline History historyAfterLatest(SignalPath& s) {
    const int n = s.bufferLength;
    HostChannels in(n), out(n);
    processHostBlock(s, in.pins(), out.pins(), n);
    const PictureSlot& next = s.slots[s.history];
    return {std::vector<double>(next.historyLeft, next.historyLeft + n),
            std::vector<double>(next.historyRight, next.historyRight + n)};
}
