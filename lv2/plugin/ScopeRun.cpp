// What run() does with the control ports, and the display side's reallocation.
#include "lv2/plugin/ScopeInstance.h"

void applyWantedSampleCount(ScopeInstance& instance) {
    SignalPath& s = instance.signal;
    const int wanted = instance.wantedCount.load(std::memory_order_acquire);
    if (wanted == s.sampleCount.load(std::memory_order_relaxed) && s.bufferLength == wanted) return;
    changeSampleCount(s, wanted); // swaps under the try-lock: run() skips at most one block's collection
}

void readControls(ScopeInstance& instance, bool toWorker) {
    SignalPath& s = instance.signal;
    if (const float* p = instance.controls[samplesProperty]) {
        const int n = sampleCountFromPort(*p, instance.sampleCount);
        if (n != instance.sampleCount) {
            instance.sampleCount = n;
            instance.wantedCount.store(n, std::memory_order_release);
        }
        // Handed to the worker until it takes it: its queue may be full for a block.
        if (!toWorker)
            instance.scheduledCount = n;
        else if (instance.schedule && n != instance.scheduledCount &&
                 instance.schedule->schedule_work(instance.schedule->handle, sizeof n, &n) ==
                     LV2_WORKER_SUCCESS)
            instance.scheduledCount = n;
    }
    if (const float* p = instance.controls[normalizeProperty]) {
        const int v = normalizeFromPort(*p, instance.normalize);
        if (v != instance.normalize) {
            instance.normalize = v;
            setNormalize(s, v);
        }
    }
    if (const float* p = instance.controls[smoothProperty]) {
        const double v = smoothingFromPort(*p, instance.smoothing);
        if (v != instance.smoothing) {
            instance.smoothing = v;
            setSmoothing(s, v);
            if (v == 0.0) clearSmoothingHistory(s); // smoothing restarts from silence, as in the module
        }
    }
    // The chart type is the UI's alone: the port keeps it in the host's session.
}
