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
