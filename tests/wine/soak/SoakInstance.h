// One effect instance as the soak host keeps it: its callbacks, the display bracket that keeps
// process out of the effect's buffer copy, and the hand-over flags between the host's threads.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "scopehost/hostlib/EffectModule.h"
#include "scopehost/hostlib/HostCallbacks.h"
#include "tests/wine/soak/ResourceCounts.h"

// The effect's settings as the host last set them, to check what getParameter reads back.
struct ExpectedSettings {
    int32_t sampleCount = 1024;
    int32_t normalize = 1;
    double smoothing = 0.6;
    int32_t chartType = 0;
};

class SoakInstance {
  public:
    SoakInstance();
    SoakInstance(const SoakInstance&) = delete;
    SoakInstance& operator=(const SoakInstance&) = delete;

    // Dialog thread: LoadEffect, show the dialog as a host does, start. False if nothing loaded.
    bool load(hostlib::EffectModule& module, int32_t blockLength, int32_t sampleFormat);
    // The effect's GDI objects and windows, read white-box (dialog thread, instance loaded).
    OwnedHandles ownedHandles() const;
    // Whether every display buffer holds finite values only (no audio or control thread running).
    bool picturesFinite() const;
    HWND dialog() const;

    void* effect = nullptr;
    int32_t blockLengthAnswer = 512;     // what the host answered at load: the effect's first blockLength
    std::atomic<uint32_t> generation{0}; // one more for every load, so the other threads start afresh
    std::atomic<int32_t> sampleCount{
        1024}; // N as the control thread last set it, for the audio thread's tally

    hostlib::HostCallbacks callbacks;
    // Held from displayBegin to displayEnd (dialog thread) and around every process call (audio thread).
    std::mutex processGate;
    // The dialog thread waits for the gate; the audio thread, which would otherwise take it back
    // at once every block, lets it go first (the mutex is not fair).
    std::atomic<int> displayWaiting{0};
    std::atomic<uint64_t> brackets{0};
    std::atomic<uint64_t> bracketFaults{0}; // nested, unmatched or off the dialog thread

    // Retiring: the control thread keeps off (users counts its calls in progress) and the audio
    // thread parks; the dialog thread waits for both before it unloads.
    std::atomic<bool> retiring{true};
    std::atomic<int> users{0};
    std::atomic<bool> audioParked{true};

    // Dialog thread only.
    bool minimised = false;

  private:
    void onCallback(const hostlib::CallbackRecord& r);

    DWORD dialogThread = 0;
    bool bracketOpen = false;
};

// The control thread's claim on an instance for one call; false while it is being retired.
bool enterInstance(SoakInstance& s);
void leaveInstance(SoakInstance& s);
