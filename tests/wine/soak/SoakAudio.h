// The soak host's audio thread for one instance: process at full speed or paced, with block
// lengths that change through setBlockLength, and a check of every pass-through.
#pragma once

#include <atomic>
#include <cstdint>

#include "DurationHistogram.h"
#include "PeriodOverruns.h"
#include "tests/wine/soak/SoakInstance.h"

struct AudioTally {
    std::atomic<uint64_t> samples{0}; // per channel, over all blocks processed
    std::atomic<uint64_t> blocks{0};
    std::atomic<uint64_t> blockLengthChanges{0};
    std::atomic<uint64_t> passThroughFaults{0}; // an output that is not its input, or zeros for none
    std::atomic<uint64_t> resultFaults{0};      // process answered other than 1
    std::atomic<uint64_t> longestProcessMicros{0};
    DurationHistogram durations;      // every process call
    DurationHistogram usualDurations; // calls of 1 to usualBlockLength samples
    PeriodOverruns usualOverruns;     // the same calls against the periods, by N
    std::atomic<uint64_t> resyncs{0}; // paced: times the thread fell a quarter second behind
};

// Blocks up to this length are what hosts ordinarily give.
constexpr int usualBlockLength = 4096;

// Block lengths the host gives; positive ones never exceed this.
constexpr int maxSoakBlockLength = 65536;

// Audio thread. Runs until `quit`; parks while the instance retires (see SoakInstance) and picks
// up the new effect afterwards. `done` is set on return. `speed` 0 calls process back to back;
// otherwise blocks go at `speed` times real time at 44.1 kHz (a block of 0 samples counts as 64),
// sleeping in between, so that many instances leave the dialog thread its share.
void runSoakAudio(SoakInstance& instance, uint32_t seed, double speed, const std::atomic<bool>& quit,
                  AudioTally& tally, std::atomic<bool>& done);
