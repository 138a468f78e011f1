// The audio thread's real-time schedule: one block is due every blockLength / sampleRate
// seconds. Times are seconds on any steady clock; nothing here reads a clock or sleeps.
#pragma once

#include <cstdint>

struct BlockPacer {
    double blockSeconds = 0.0;
    double maxLagSeconds = 0.25; // further behind than this, the schedule restarts from now
    double nextDue = 0.0;
    int64_t resyncs = 0; // times the schedule was given up as lost
};

// A schedule whose first block is due at `now`.
BlockPacer startPacer(int blockLength, double sampleRate, double now);

// Seconds to wait before the next block may go (0 when it is due). A thread that fell
// further behind than maxLagSeconds (a stall, a debugger) starts afresh instead of bursting
// the missed blocks through the effect.
double secondsUntilDue(BlockPacer& pacer, double now);

// Call after each block that went.
void blockSent(BlockPacer& pacer);
