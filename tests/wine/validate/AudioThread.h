// A host's audio thread for one instance: announces its block length, then calls process paced
// in real time at a sample rate (or back to back), each call inside the instance's display gate
// and checked as ProcessChecks says; call durations against the 48 kHz periods by N.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "DurationHistogram.h"
#include "PeriodOverruns.h"
#include "tests/wine/validate/ProcessChecks.h"
#include "tests/wine/validate/ValidatorInstance.h"

class ImportCounter;

class AudioThread {
  public:
    AudioThread(ValidatorInstance& instance, int blockLength, double sampleRate);
    ~AudioThread() { stop(); }

    // `counter`: calls made inside process on this thread are counted once `counting` is set.
    void start(const ImportCounter* counter = nullptr);
    void stop();

    ProcessChecks checks;
    DurationHistogram durations;
    PeriodOverruns overruns;
    std::atomic<int32_t> sampleCount{1024}; // N as the host set it, for the tally
    std::atomic<bool> counting{false};
    std::atomic<uint64_t> samples{0};
    std::atomic<uint64_t> lateBlocks{0}; // paced: the thread fell a quarter second behind
    // Calls longer than the period of this thread's own block at its rate.
    std::atomic<uint64_t> overOwnPeriod{0};

  private:
    void run(const ImportCounter* counter);

    ValidatorInstance& instance;
    int blockLength;
    double sampleRate; // 0: back to back
    std::atomic<bool> quit{false};
    std::thread thread;
};
