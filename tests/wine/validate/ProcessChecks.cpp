/*
 * Makes one timed process call on an effect, then judges it: the answer, the control words and
 * both outputs. Faults are counted in the atomics of ProcessChecks, while the text of the first is
 * kept under its mutex, so other threads can read results during a run. StereoSignal::fill()
 * supplies periodic samples to feed through such calls.
 */
#include "tests/wine/validate/ProcessChecks.h"

#include <windows.h>

#include <cmath>
#include <cstring>

#include "graph/math/Angles.h"
#include "scopehost/hostlib/SlotCall.h"
#include "tests/wine/validate/FloatState.h"
#include "tests/wine/validate/ImportCounter.h"

std::string ProcessChecks::firstFault() const {
    std::lock_guard<std::mutex> hold(mutex);
    return first;
}

void ProcessChecks::noteFault(const std::string& what) {
    std::lock_guard<std::mutex> hold(mutex);
    if (first.empty()) first = what;
}

std::string ProcessChecks::summary() const {
    return std::to_string(calls.load()) + " calls: " + std::to_string(resultFaults.load()) +
           " wrong answers, " + std::to_string(passThroughFaults.load()) + " changed outputs, " +
           std::to_string(floatStateFaults.load()) + " changed control words";
}

int64_t checkedProcess(void* effect, GuardedChannels& channels, ProcessChecks& checks,
                       const ImportCounter* counter) {
    LARGE_INTEGER frequency, t0, t1;
    QueryPerformanceFrequency(&frequency);
    const FloatState before = readFloatState();
    if (counter) counter->watchThisThread(true);
    QueryPerformanceCounter(&t0);
    const int32_t result =
        hostlib::callSlot<int32_t>(effect, hostlib::slotProcess, channels.inputs, channels.outputs, 0);
    QueryPerformanceCounter(&t1);
    if (counter) counter->watchThisThread(false);
    const FloatState after = readFloatState();
    ++checks.calls;
    const int n = channels.length();
    if (result != 1) {
        ++checks.resultFaults;
        checks.noteFault("process answered " + std::to_string(result) + ", expected 1 (block of " +
                         std::to_string(n) + ")");
    }
    if (!sameControl(before, after)) {
        ++checks.floatStateFaults;
        checks.noteFault("process changed the floating-point control words from " +
                         describeFloatState(before) + " to " + describeFloatState(after) + " (block of " +
                         std::to_string(n) + ")");
        // Later calls start from the host's words again; otherwise the changed ones would become
        // the next call's baseline and hide a repeat.
        setFloatState(before);
    }
    // Bytes are compared because == would reject identical NaNs and accept -0.0 for 0.0. Each
    // channel counts separately, so one call can add two faults.
    for (int ch = 0; ch < 2; ++ch)
        if (n > 0 && std::memcmp(channels.in(ch), channels.out(ch), n * sizeof(double)) != 0) {
            ++checks.passThroughFaults;
            checks.noteFault("output " + std::to_string(ch) + " differs from its input (block of " +
                             std::to_string(n) + "): the pass-through must be bit-exact");
        }
    // Multiplying first keeps the fraction: at 10 MHz, 3 ticks give 300 ns.
    return (t1.QuadPart - t0.QuadPart) * 1000000000 / frequency.QuadPart;
}

void StereoSignal::fill(double* left, double* right, int length) {
    const double step = 2 * pi / 64;
    for (int i = 0; i < length; ++i, ++position) {
        // Reducing to 0..63 before the sine gives sample 64 exactly the argument of sample 0, so
        // rounding does not drift as position grows.
        const double k = static_cast<double>(position % 64);
        left[i] = fullScale * (0.7 * std::sin(step * k) + 0.1 * std::sin(3 * step * k));
        right[i] = fullScale * (0.5 * std::sin(step * k + 1.0) - 0.2 * std::cos(2 * step * k));
    }
}
