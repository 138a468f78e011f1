/*
 * Calls process on one instance from a thread of its own, block after block, until stop() is
 * called or the gate refuses entry. Each call is timed and tallied; with a positive sample rate
 * the pacer then decides how long to sleep.
 */
#include "tests/wine/validate/AudioThread.h"

#include "scopehost/hostlib/BlockPacing.h"
#include "tests/wine/validate/GuardedChannels.h"

namespace {

double secondsNow() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

} // namespace

AudioThread::AudioThread(ValidatorInstance& instance, int blockLength, double sampleRate)
    : instance(instance), blockLength(blockLength), sampleRate(sampleRate) {}

// Clears quit before the thread exists, so a stopped object can be started again.
void AudioThread::start(const ImportCounter* counter) {
    quit = false;
    thread = std::thread([this, counter] { run(counter); });
}

// Does nothing harmful when repeated or never started, which the destructor relies on.
void AudioThread::stop() {
    quit = true;
    if (thread.joinable()) thread.join();
}

void AudioThread::run(const ImportCounter* counter) {
    GuardedChannels channels(blockLength);
    StereoSignal signal(instance.fullScale);
    instance.announceBlockLength(blockLength);
    // 512 samples at 48000 Hz give about 10.67 ms; without a rate the period is 0 and
    // overOwnPeriod stays untouched.
    const double period = sampleRate > 0 ? blockLength / sampleRate : 0.0;
    const int64_t periodNs = static_cast<int64_t>(period * 1e9);
    // The rate 1.0 only fills the argument: unpaced runs never reach the pacer below.
    BlockPacer pacer = startPacer(blockLength, sampleRate > 0 ? sampleRate : 1.0, secondsNow());
    while (!quit.load()) {
        signal.fill(channels);
        if (!instance.gate.enterProcess()) break;
        const int64_t ns =
            checkedProcess(instance.effect, channels, checks, counting.load() ? counter : nullptr);
        instance.gate.leaveProcess();
        durations.add(ns);
        overruns.add(sampleCount.load(), ns);
        if (periodNs > 0 && ns > periodNs) ++overOwnPeriod;
        samples += static_cast<uint64_t>(blockLength);
        if (sampleRate <= 0) continue;
        blockSent(pacer);
        // Whole milliseconds of sleep; a block due sooner goes at once, so short blocks go in
        // small bursts and the schedule holds on average without a spinning thread.
        for (;;) {
            const double wait = secondsUntilDue(pacer, secondsNow());
            if (wait < 0.001) break;
            Sleep(static_cast<DWORD>(wait * 1000));
        }
        // Assigned, not added, because resyncs is already a running total.
        lateBlocks = static_cast<uint64_t>(pacer.resyncs);
    }
}
