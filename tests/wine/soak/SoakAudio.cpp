/*
 * Drives one effect instance as a host's audio thread would, on random windows cut from two
 * prepared signals. Each pass of the loop first honours the retire flag, then adopts a newly
 * loaded effect, sometimes changes the block length, calls process under the instance's gate and
 * books timing and faults in the tally. The block length is tracked here because it sets how much
 * of the signal is compared and counted. The instance's flags and mutex coordinate this thread
 * with the dialog thread.
 */
#include "tests/wine/soak/SoakAudio.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "graph/math/Angles.h"
#include "scopehost/hostlib/BlockPacing.h"
#include "scopehost/hostlib/SlotCall.h"

namespace {

// Several seconds of a stereo signal to slide through: two tones with a drifting phase, noise,
// overloads past full scale, and a few non-finite samples a broken host might pass on.
struct SourceSignal {
    std::vector<double> left, right;
};

SourceSignal makeSource(std::mt19937& rng, double fullScale) {
    // 4 * 65536 = 262144 samples, about 5.9 s at 44.1 kHz, so even the longest block can start at
    // many offsets.
    const int n = 4 * maxSoakBlockLength;
    SourceSignal s;
    s.left.resize(n);
    s.right.resize(n);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (int i = 0; i < n; ++i) {
        const double t = i / 44100.0;
        s.left[i] = fullScale * (0.6 * std::sin(2 * pi * 440 * t) + noise(rng));
        s.right[i] = fullScale * (0.6 * std::sin(2 * pi * 440 * t + 0.3 * std::sin(t)) + noise(rng));
    }
    // Non-finite samples are written after the overloads so that no overload replaces one. Random
    // positions may coincide, so 64 and 8 are upper limits.
    std::uniform_int_distribution<int> anywhere(0, n - 1);
    for (int k = 0; k < 64; ++k)
        s.left[anywhere(rng)] = 4 * fullScale;
    for (int k = 0; k < 8; ++k) {
        s.left[anywhere(rng)] = std::numeric_limits<double>::quiet_NaN();
        s.right[anywhere(rng)] = std::numeric_limits<double>::infinity();
        s.right[anywhere(rng)] = -std::numeric_limits<double>::infinity();
    }
    return s;
}

// Mostly ordinary host blocks, with the edges a host can produce: 0, 1, huge and negative.
int32_t pickBlockLength(std::mt19937& rng) {
    static const int32_t edges[] = {
        0, 1, 2, 16384, 32768, maxSoakBlockLength, -1, -512, std::numeric_limits<int32_t>::min()};
    static const int32_t usual[] = {32, 64, 128, 256, 441, 512, 1000, 1024, 2048, 4096};
    // One draw in ten picks an edge, one in ten any length from 1 to the maximum, the rest a usual
    // length. The index ranges 0..8 and 0..9 must follow the table sizes.
    std::uniform_int_distribution<int> kind(0, 9);
    const int k = kind(rng);
    if (k == 0) return edges[std::uniform_int_distribution<int>(0, 8)(rng)];
    if (k == 1) return std::uniform_int_distribution<int32_t>(1, maxSoakBlockLength)(rng);
    return usual[std::uniform_int_distribution<int>(0, 9)(rng)];
}

bool allZero(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (v[i] != 0.0) return false;
    return true;
}

// Each pin is reached through a pointer to its buffer pointer, so nulling in[0] later is seen
// through inputs[0] with no further update. The defaults point into the object itself, so a copy
// would still refer to the original.
struct HostPins {
    double* in[2];
    double* out[2];
    double** inputs[2] = {&in[0], &in[1]};
    double** outputs[2] = {&out[0], &out[1]};
};

double secondsNow(const LARGE_INTEGER& frequency) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Paced: sleeps until the block is due, in whole milliseconds; less than one goes at once, so a
// run of short blocks bursts a little and the schedule stays exact on average.
void waitUntilDue(BlockPacer& pacer, const LARGE_INTEGER& frequency) {
    for (;;) {
        const double wait = secondsUntilDue(pacer, secondsNow(frequency));
        if (wait < 0.001) return;
        Sleep(static_cast<DWORD>(wait * 1000));
    }
}

} // namespace

void runSoakAudio(SoakInstance& instance, uint32_t seed, double speed, const std::atomic<bool>& quit,
                  AudioTally& tally, std::atomic<bool>& done) {
    std::mt19937 rng(seed);
    const SourceSignal source16 = makeSource(rng, 32768.0);
    const SourceSignal source32 = makeSource(rng, 2147483392.0);
    std::vector<double> outLeft(maxSoakBlockLength), outRight(maxSoakBlockLength);
    HostPins pins;
    uint32_t generation = 0;
    int32_t blockLength = 0; // as the effect holds it
    uint64_t block = 0;
    std::uniform_int_distribution<int> percent(0, 99);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    BlockPacer pacer = startPacer(64, 44100.0 * speed, secondsNow(frequency));

    while (!quit.load()) {
        if (instance.retiring.load()) {
            instance.audioParked = true;
            Sleep(1); // parked, not processing: the instance is being replaced
            // Keeps the schedule at the present, so that time spent parked does not count as
            // lateness.
            pacer.nextDue = secondsNow(frequency);
            continue;
        }
        // The flag is cleared before retiring is read again. The dialog thread may have set
        // retiring after the first check and still seen the old parked value; the second check
        // then sends this thread back to park before it touches the effect.
        instance.audioParked = false;
        if (instance.retiring.load()) continue; // re-check after unparking
        if (generation != instance.generation.load()) {
            generation = instance.generation.load();
            blockLength = instance.blockLengthAnswer;
        }
        void* effect = instance.effect;
        const SourceSignal& source = instance.callbacks.sampleFormat == 2 ? source32 : source16;

        if (percent(rng) < 3) { // the effect takes a new length for kind 1 only
            const int32_t value = pickBlockLength(rng);
            const int32_t kind = percent(rng) < 80 ? 1 : percent(rng) - 50;
            hostlib::callSlot<void>(effect, hostlib::slotSetBlockLength, value, kind);
            if (kind == 1) blockLength = value;
            hostlib::callSlot<void>(effect, hostlib::slotSetBlockLength1, pickBlockLength(rng), kind);
            ++tally.blockLengthChanges;
        }
        // A negative length counts as 0 samples. For 512 samples the start runs from 0 to 262144 -
        // 512 = 261632, so the window ends within the source.
        const int length = blockLength > 0 ? blockLength : 0;
        const int from =
            std::uniform_int_distribution<int>(0, static_cast<int>(source.left.size()) - length)(rng);
        pins.in[0] = const_cast<double*>(source.left.data()) + from;
        pins.in[1] = const_cast<double*>(source.right.data()) + from;
        pins.out[0] = outLeft.data();
        pins.out[1] = outRight.data();
        // One draw decides, so at most one of the four pins is missing, each in 1% of blocks.
        const int missing = percent(rng);
        if (missing == 0) pins.in[0] = nullptr;
        if (missing == 1) pins.in[1] = nullptr;
        if (missing == 2) pins.out[0] = nullptr;
        if (missing == 3) pins.out[1] = nullptr;

        int32_t result;
        LARGE_INTEGER t0, t1;
        while (instance.displayWaiting.load())
            std::this_thread::yield();
        {
            std::lock_guard<std::mutex> gate(instance.processGate);
            // The clock starts once the gate is held, so waiting for the display is not booked as
            // processing time.
            QueryPerformanceCounter(&t0);
            result = hostlib::callSlot<int32_t>(effect, hostlib::slotProcess, pins.inputs, pins.outputs, 0);
            QueryPerformanceCounter(&t1);
        }
        const uint64_t micros =
            static_cast<uint64_t>((t1.QuadPart - t0.QuadPart) * 1000000 / frequency.QuadPart);
        if (micros > tally.longestProcessMicros.load()) tally.longestProcessMicros = micros;
        const int64_t nanoseconds =
            static_cast<int64_t>((t1.QuadPart - t0.QuadPart) * 1e9 / frequency.QuadPart);
        tally.durations.add(nanoseconds);
        if (length > 0 && length <= usualBlockLength) {
            tally.usualDurations.add(nanoseconds);
            tally.usualOverruns.add(instance.sampleCount.load(), nanoseconds);
        }
        if (result != 1) ++tally.resultFaults;
        // Every fourth block is compared in full; the copy is the one thing a host hears.
        if (++block % 4 == 0 && length > 0) {
            for (int ch = 0; ch < 2; ++ch) {
                if (!pins.out[ch]) continue;
                // Bytes are compared because NaN never equals itself: a faithfully copied NaN
                // would fail a test with ==. A missing input must give silence.
                const bool same = pins.in[ch]
                                      ? std::memcmp(pins.in[ch], pins.out[ch], length * sizeof(double)) == 0
                                      : allZero(pins.out[ch], length);
                if (!same) ++tally.passThroughFaults;
            }
        }
        ++tally.blocks;
        tally.samples += static_cast<uint64_t>(length);
        if (speed > 0) {
            // At speed 2 a block of 441 samples lasts 441 / 88200 = 0.005 s.
            pacer.blockSeconds = (length > 0 ? length : 64) / (44100.0 * speed);
            blockSent(pacer);
            waitUntilDue(pacer, frequency);
            tally.resyncs = static_cast<uint64_t>(pacer.resyncs);
        }
    }
    // Set on leaving too, so that a dialog thread waiting for the park is not held up by a thread
    // that has ended.
    instance.audioParked = true;
    done = true;
}
