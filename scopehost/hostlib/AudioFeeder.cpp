/*
 * Runs one thread that turns a sample source into a stream of process calls. Each turn of the loop
 * asks the pacer whether a block is due, applies a waiting seek, reads and scales a block, then
 * enters the gate and calls the effect. The seek functions never touch the source themselves: they
 * leave a request under sourceMutex, and the loop carries it out before its next read. The atomics
 * `running`, `holding` and `racing` steer the loop from outside without that lock. Stopping closes
 * the gate as well as clearing `running`, since the thread may be waiting in either place.
 */
#include "scopehost/hostlib/AudioFeeder.h"

#include <windows.h>

#include <mmsystem.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "scopehost/hostlib/BlockPacing.h"
#include "scopehost/hostlib/SlotCall.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point origin) {
    return std::chrono::duration<double>(Clock::now() - origin).count();
}

// A failed exchange reloads `seen` with the current maximum, so the loop ends once the value is
// stored or a larger one is already there.
void noteLongest(std::atomic<int64_t>& longest, int64_t value) {
    int64_t seen = longest.load();
    while (value > seen && !longest.compare_exchange_weak(seen, value)) {
    }
}

void feedLoop(AudioFeeder* f) {
    timeBeginPeriod(1); // millisecond sleeps, so blocks go on time
    const int n = f->blockLength;
    // With a block length of 0 or less the buffers stay empty, but process is still called, about
    // every 10 ms by startPacer's fallback.
    const size_t size = static_cast<size_t>(n > 0 ? n : 0);
    std::vector<double> left(size), right(size), outLeft(size), outRight(size);
    double* inPointers[2] = {left.data(), right.data()};
    double* outPointers[2] = {outLeft.data(), outRight.data()};
    // Process takes each channel as the address of its sample pointer, one level deeper than a
    // plain array of channels.
    double** inputs[2] = {&inPointers[0], &inPointers[1]};
    double** outputs[2] = {&outPointers[0], &outPointers[1]};

    const Clock::time_point origin = Clock::now();
    BlockPacer pacer = startPacer(n, sourceRate(f->source), 0.0);
    while (f->running.load()) {
        if (f->holding.load()) {
            // Held: nap, and keep the schedule at now so that resuming is no lag.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // startPacer returns a count of 0, so the total is carried over the restart.
            const int64_t resyncs = pacer.resyncs;
            pacer = startPacer(n, sourceRate(f->source), secondsSince(origin));
            pacer.resyncs = resyncs;
        }
        const double wait = secondsUntilDue(pacer, secondsSince(origin));
        f->resyncs.store(pacer.resyncs);
        if (wait > 0.0 && !f->racing.load()) {
            // Short naps keep stopFeeding quick whatever the block length.
            std::this_thread::sleep_for(std::chrono::duration<double>(wait < 0.02 ? wait : 0.02));
            continue;
        }
        {
            // The lock covers the seek, the hold and the read but not the process call, so a slow
            // effect does not block a thread that seeks.
            std::lock_guard<std::mutex> hold(f->sourceMutex);
            if (f->pendingSeek >= 0.0) {
                seekSource(f->source, f->pendingSeek);
                f->pendingSeek = -1.0;
                // Rounded up, so the hold never comes short of the asked moment: 1 second at 48000
                // Hz in blocks of 512 is 93.75, so 94 blocks. A hold of 0 seconds gives 0 blocks,
                // and -1 feeds without end.
                f->blocksToHold =
                    f->pendingHold >= 0.0 && n > 0
                        ? static_cast<int64_t>(std::ceil(f->pendingHold * sourceRate(f->source) / n))
                        : -1;
                f->pendingHold = -1.0;
                f->holding.store(false);
            }
            // Reached on the turn after the last counted block, when its process call has
            // returned. Setting `holding` under the mutex means a seek is either already applied
            // above or clears the flag afterwards; it cannot be lost between the two.
            if (f->blocksToHold == 0) {
                f->racing.store(false);
                f->holding.store(true);
                continue;
            }
            if (f->blocksToHold > 0) --f->blocksToHold;
            if (n > 0) readSource(f->source, left.data(), right.data(), n);
        }
        for (int i = 0; i < n; ++i) {
            left[i] *= f->fullScale;
            right[i] *= f->fullScale;
        }
        const Clock::time_point asked = Clock::now();
        // A refused entry leaves by break rather than return, so timeEndPeriod still pairs with
        // timeBeginPeriod.
        if (!f->gate->enterProcess()) break;
        noteLongest(f->longestGateWaitMicros,
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked).count());
        hostlib::callSlot<int32_t>(f->effect, hostlib::slotProcess, inputs, outputs, 0);
        // The bytes are compared after scaling, so the effect must hand back exactly what it was
        // given; even 0.0 against -0.0 counts as an error.
        if (n > 0 && (std::memcmp(left.data(), outLeft.data(), size * sizeof(double)) != 0 ||
                      std::memcmp(right.data(), outRight.data(), size * sizeof(double)) != 0))
            f->passThroughErrors.fetch_add(1);
        f->blocksFed.fetch_add(1); // inside the gate: the count never moves during a display copy
        f->gate->leaveProcess();
        blockSent(pacer);
    }
    timeEndPeriod(1);
}

} // namespace

bool startFeeding(AudioFeeder& feeder, std::string& error) {
    if (!feeder.effect || !feeder.gate) {
        error = "no effect to feed";
        return false;
    }
    if (feeder.running.load()) return true;
    // Set before the thread exists, because feedLoop tests it at once and would otherwise end
    // without a block.
    feeder.running.store(true);
    try {
        feeder.thread = std::thread(feedLoop, &feeder);
    } catch (const std::exception& e) {
        feeder.running.store(false);
        error = std::string("cannot start the audio thread: ") + e.what();
        return false;
    }
    return true;
}

void stopFeeding(AudioFeeder& feeder) {
    feeder.running.store(false);
    if (feeder.gate) feeder.gate->close(); // a display bracket left open must not hold the join
    // Not joinable when the feeder never started or was already stopped, so a second call does
    // nothing here.
    if (feeder.thread.joinable()) feeder.thread.join();
}

void seekFeeding(AudioFeeder& feeder, double seconds) {
    std::lock_guard<std::mutex> hold(feeder.sourceMutex);
    feeder.pendingSeek = seconds < 0.0 ? 0.0 : seconds;
    // A plain seek also cancels a hold still ahead: the loop turns this -1 into blocksToHold = -1.
    feeder.pendingHold = -1.0;
    feeder.racing.store(false);
}

void seekFeedingAndHold(AudioFeeder& feeder, double from, double until, bool fast) {
    std::lock_guard<std::mutex> hold(feeder.sourceMutex);
    feeder.pendingSeek = from < 0.0 ? 0.0 : from;
    // Measured from the clamped start: from -1 until 2 feeds 2 seconds, not 3. An `until` at or
    // before the start gives 0, which holds without feeding a block.
    feeder.pendingHold = until > feeder.pendingSeek ? until - feeder.pendingSeek : 0.0;
    feeder.holding.store(false); // a hold left from an earlier moment is no answer for this one
    feeder.racing.store(fast);
}
