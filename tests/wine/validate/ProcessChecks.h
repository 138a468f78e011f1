// One process call as a careful host makes it, and what it checks on every call: the answer 1,
// outputs that are their inputs bit for bit, and the floating-point control words it had before.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "tests/wine/validate/GuardedChannels.h"

class ImportCounter;

class ProcessChecks {
  public:
    std::atomic<uint64_t> calls{0};
    std::atomic<uint64_t> resultFaults{0};      // process answered other than 1
    std::atomic<uint64_t> passThroughFaults{0}; // an output that is not its input
    std::atomic<uint64_t> floatStateFaults{0};  // control words changed across the call

    uint64_t faults() const { return resultFaults + passThroughFaults + floatStateFaults; }
    // The first fault in words, empty without one.
    std::string firstFault() const;
    void noteFault(const std::string& what);
    // "1234 calls: 0 wrong answers, 0 changed outputs, 0 changed control words"
    std::string summary() const;

  private:
    mutable std::mutex mutex;
    std::string first;
};

// The input channels of `channels` as they are placed; returns the call's duration in nanoseconds.
// With `counter`, the calling thread is watched during the call only.
int64_t checkedProcess(void* effect, GuardedChannels& channels, ProcessChecks& checks,
                       const ImportCounter* counter = nullptr);

// A stereo test signal in the host's scale, continuous across blocks: its period (64 samples)
// divides every offered sample count, so every complete picture holds the same samples.
struct StereoSignal {
    explicit StereoSignal(double fullScale = 32768.0) : fullScale(fullScale) {}
    void fill(double* left, double* right, int length);
    void fill(GuardedChannels& channels) { fill(channels.in(0), channels.in(1), channels.length()); }
    double fullScale;
    int64_t position = 0;
};
