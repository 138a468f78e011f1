// The host's audio thread: reads blocks from a SampleSource in real time, scales them into
// the host's integer scale and hands them to the effect's process, each call inside the
// host's ProcessGate so that it never overlaps the effect's display copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "scopehost/audio/SampleSource.h"
#include "scopehost/hostlib/ProcessGate.h"

struct AudioFeeder {
    // Set before startFeeding; not touched by the thread's owner while it runs.
    void* effect = nullptr;
    ProcessGate* gate = nullptr;
    SampleSource source;
    int blockLength = 512;
    double fullScale = 32768.0; // the effect's scale, from the host's sample format answer

    // Read by any thread while running.
    std::atomic<int64_t> blocksFed{0}; // counted inside the gate, so it stands still during a display copy
    std::atomic<int64_t> passThroughErrors{0}; // blocks whose outputs differed from the inputs
    std::atomic<int64_t> resyncs{0};           // times the thread fell too far behind and restarted
    std::atomic<int64_t> longestGateWaitMicros{0};

    std::thread thread;
    std::atomic<bool> running{false};
    std::mutex sourceMutex; // the source and the hold, between the audio thread and seekFeeding
    double pendingSeek = -1.0;
    double pendingHold = -1.0;        // with pendingSeek: seconds to feed before holding; below 0 never
    int64_t blocksToHold = -1;        // audio thread: blocks still to feed before the hold
    std::atomic<bool> holding{false}; // fed up to the asked moment; process is not called meanwhile
    std::atomic<bool> racing{false};  // the blocks up to the hold go without waiting for their time
};

// Starts the thread; the effect must already be started. False with a reason if it cannot.
bool startFeeding(AudioFeeder& feeder, std::string& error);
// Stops and joins the thread; the effect is not called again from it. Closes the gate, so a
// feeder cannot start twice on one gate. Any thread but its own.
void stopFeeding(AudioFeeder& feeder);
// The next block comes from `seconds` into the source. Any thread.
void seekFeeding(AudioFeeder& feeder, double seconds);
// The next block comes from `from` into the source, and feeding holds once the source reaches
// `until` (to within a block), so that the effect shows the audio up to that moment: `holding`
// turns true. The next seek resumes. With `fast` the blocks up to the hold go as fast as the
// effect takes them, as a host renders offline: the effect collects and smooths its pictures by
// the samples, so they come out the same as in real time. Any thread.
void seekFeedingAndHold(AudioFeeder& feeder, double from, double until, bool fast = false);
