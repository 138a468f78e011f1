#pragma once
// One instance of the LV2 plug-in: the module's signal path behind LV2's ports.

#include <atomic>
#include <mutex>

#include <lv2/atom/atom.h>
#include <lv2/worker/worker.h>

#include "effect/dsp/SignalPath.h"
#include "lv2/common/ScopeLv2.h"

struct ScopeInstance {
    SignalPath signal;

    // Ports as the host connected them; null until then.
    const float* inputs[2] = {nullptr, nullptr};
    float* outputs[2] = {nullptr, nullptr};
    const float* controls[settingCount] = {};
    LV2_Atom_Sequence* notify = nullptr;

    // From the host's features; without a map no block messages, without a worker a new
    // sample count waits for the next activate() or the UI's next take.
    ScopeUrids ids;
    bool mapped = false;
    const LV2_Worker_Schedule* schedule = nullptr;

    // Audio thread: the settings as the ports last gave them, and the count last handed to
    // the worker.
    int sampleCount = defaultSampleCount;
    int normalize = defaultNormalize;
    double smoothing = defaultSmoothing;
    int scheduledCount = 0;
    // The sample count the ports ask for; the display side applies it.
    std::atomic<int> wantedCount{defaultSampleCount};

    // Held by the display side (worker, UI, activate) around every use of the signal path's
    // display half and its reallocation. Never taken on the audio thread.
    std::mutex display;
};

// Display side, display held: buffers for the wanted sample count, where they are not in place.
void applyWantedSampleCount(ScopeInstance& instance);

// The control ports' values into the signal path's settings: on the audio thread from run(), where
// a new sample count goes to the worker, or from activate() (toWorker false).
void readControls(ScopeInstance& instance, bool toWorker);
