#include "effect/dsp/DenormalGuard.h"
#include "effect/dsp/PolarStep.h"
#include "effect/dsp/SignalPath.h"
#include "effect/dsp/VectorOps.h"
#include "graph/math/Angles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int hostBlock = 512;

// Two host channels as process() receives them.
struct HostPins {
    explicit HostPins(int length) {
        std::mt19937 random(3);
        std::uniform_real_distribution<double> sample(-32768.0, 32767.0);
        for (int ch = 0; ch < 2; ++ch) {
            samples[ch].resize(length);
            for (double& x : samples[ch])
                x = sample(random);
            addresses[ch] = samples[ch].data();
        }
    }
    HostPins(const HostPins&) = delete;
    HostPins& operator=(const HostPins&) = delete;

    std::vector<double> samples[2];
    double* addresses[2];
    double** entries[2] = {&addresses[0], &addresses[1]};
};

// Time per host sample (one frame of both channels).
void perSample(benchmark::State& state, int samples) {
    state.counters["per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}

void BM_PlainCopy(benchmark::State& state) {
    HostPins in(hostBlock), out(hostBlock);
    for (auto _ : state) {
        for (int ch = 0; ch < 2; ++ch)
            std::memcpy(out.addresses[ch], in.addresses[ch], hostBlock * sizeof(double));
        benchmark::ClobberMemory();
    }
    perSample(state, hostBlock);
}
BENCHMARK(BM_PlainCopy);

// Pass-through alone: the buffers do not exist, so nothing is collected.
void BM_ProcessPassThroughOnly(benchmark::State& state) {
    SignalPath s;
    HostPins in(hostBlock), out(hostBlock);
    for (auto _ : state) {
        processHostBlock(s, in.entries, out.entries, hostBlock);
        benchmark::ClobberMemory();
    }
    perSample(state, hostBlock);
}
BENCHMARK(BM_ProcessPassThroughOnly);

// Collection alone: the host gives no outputs, so nothing is passed through.
void BM_ProcessCollectionOnly(benchmark::State& state) {
    SignalPath s;
    s.sampleCount = 1024;
    allocateBuffers(s);
    HostPins in(hostBlock);
    for (auto _ : state) {
        s.fillCount = 0;
        processHostBlock(s, in.entries, nullptr, hostBlock);
        benchmark::ClobberMemory();
    }
    releaseBuffers(s);
    perSample(state, hostBlock);
}
BENCHMARK(BM_ProcessCollectionOnly);

// A stereo signal as a host plays it: two tones with a drifting phase between the channels and
// some noise, at the 16-bit host's scale, long enough for several pictures of the largest N.
struct HostSignal {
    explicit HostSignal(int length) {
        std::mt19937 random(5);
        std::normal_distribution<double> noise(0.0, 0.05);
        for (int ch = 0; ch < 2; ++ch)
            samples[ch].resize(length);
        for (int i = 0; i < length; ++i) {
            const double t = i / 44100.0;
            samples[0][i] = 32768.0 * (0.5 * std::sin(2 * pi * 440 * t) + noise(random));
            samples[1][i] =
                32768.0 * (0.5 * std::sin(2 * pi * 440 * t + 0.7 * std::sin(3 * t)) + noise(random));
        }
    }
    std::vector<double> samples[2];
};

// Arguments: N, and whether the calls complete pictures. picture:0 times single calls that only
// collect; picture:1 times whole pictures, N / 512 calls of 512 samples of a playing signal each,
// the last of which completes and processes the picture (per_call is the mean over those calls).
void BM_ProcessHostBlock(benchmark::State& state) {
    SignalPath s;
    s.sampleCount = static_cast<int>(state.range(0));
    const bool completes = state.range(1) != 0;
    allocateBuffers(s);
    const int callsPerPicture = completes ? (s.bufferLength + hostBlock - 1) / hostBlock : 1;
    const HostSignal signal(4 * s.bufferLength + hostBlock);
    const int positions = static_cast<int>(signal.samples[0].size()) - hostBlock;
    HostPins out(hostBlock);
    double* inAddresses[2];
    double** in[2] = {&inAddresses[0], &inAddresses[1]};
    int from = 0;
    for (auto _ : state) {
        if (!completes) s.fillCount = 0;
        for (int call = 0; call < callsPerPicture; ++call) {
            inAddresses[0] = const_cast<double*>(signal.samples[0].data()) + from;
            inAddresses[1] = const_cast<double*>(signal.samples[1].data()) + from;
            from = from + hostBlock < positions ? from + hostBlock : 0;
            processHostBlock(s, in, out.entries, hostBlock);
        }
        benchmark::ClobberMemory();
    }
    releaseBuffers(s);
    perSample(state, hostBlock * callsPerPicture);
    state.counters["per_call"] = benchmark::Counter(
        callsPerPicture, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcessHostBlock)
    ->ArgNames({"N", "picture"})
    ->Args({1024, 0})
    ->Args({8192, 0})
    ->Args({1024, 1})
    ->Args({8192, 1})
    ->Args({32768, 1});

// A whole picture collected in one call, then worked for a chart as the display does, per picture
// sample. Arguments: N, the stage (1 Lissajous, 2 mid/side, 3 polar).
void BM_PictureForDisplay(benchmark::State& state) {
    SignalPath s;
    s.sampleCount = static_cast<int>(state.range(0));
    const PictureStage stage = static_cast<PictureStage>(state.range(1));
    allocateBuffers(s);
    HostPins picture(s.bufferLength), out(s.bufferLength);
    for (auto _ : state) {
        processHostBlock(s, picture.entries, out.entries, s.bufferLength);
        showLatestPicture(s, stage);
        benchmark::ClobberMemory();
    }
    perSample(state, s.bufferLength);
    releaseBuffers(s);
}
BENCHMARK(BM_PictureForDisplay)->ArgNames({"N", "stage"})->ArgsProduct({{1024, 8192}, {1, 2, 3}});

void BM_PolarStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    HostPins midSide(n);
    std::vector<double> angle(n), radius(n);
    for (auto _ : state) {
        polarFromMidSide(midSide.addresses[0], midSide.addresses[1], angle.data(), radius.data(), n);
        benchmark::ClobberMemory();
    }
    perSample(state, n);
}
BENCHMARK(BM_PolarStep)->ArgName("N")->Arg(1024)->Arg(8192);

// A picture fading out over silent input with smoothing 0.6. From level 1 the history passes
// through the denormal range around the 1390th picture and reaches zero by the 1460th; from
// 1e-300 it is denormal from about the 13th picture to the 83rd. Per picture.
constexpr int fadeN = 1024;

struct FadeCase {
    double level;
    int pictures;
};

const FadeCase fadeCases[] = {
    {0.0, 1500},   // silent throughout: the baseline
    {1.0, 1500},   // the whole fade
    {1e-300, 100}, // its tail, mostly denormal
};

struct FadeRun {
    FadeRun() {
        s.sampleCount = fadeN;
        s.smoothing = 0.6;
        allocateBuffers(s);
    }
    ~FadeRun() { releaseBuffers(s); }

    // The history the next picture is smoothed against starts at the level.
    void startAt(double level) {
        PictureSlot& latest = s.slots[s.history];
        latest.smoothing = 0.0;
        latest.historyCleared = false;
        fill(level, latest.historyLeft, fadeN);
        fill(-level, latest.historyRight, fadeN);
        s.fillCount = 0;
    }

    // Whole pictures of silence, each shown as the polar charts show it.
    void run(const FadeCase& c) {
        startAt(c.level);
        for (int p = 0; p < c.pictures; ++p) {
            processHostBlock(s, entries, entries, fadeN);
            showLatestPicture(s, polarStage);
        }
        benchmark::ClobberMemory();
    }

    SignalPath s;
    std::vector<double> silence = std::vector<double>(fadeN, 0.0);
    double* addresses[2] = {silence.data(), silence.data()};
    double** entries[2] = {&addresses[0], &addresses[1]};
};

void perPicture(benchmark::State& state, int pictures) {
    state.counters["per_picture"] = benchmark::Counter(
        pictures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arguments: the fade case; flush-to-zero on (1) or off (0), as processHostBlock's guard would
// leave it or as a host would run without it.
void BM_FadingSilence(benchmark::State& state) {
    FadeRun fade;
    const FadeCase& c = fadeCases[state.range(0)];
    const bool flush = state.range(1) != 0;
#if defined(__SSE2__)
    const unsigned int saved = _mm_getcsr();
    if (!flush) _mm_setcsr(saved & ~(DenormalGuard::flushToZeroBit | DenormalGuard::denormalsAreZeroBit));
#endif
    for (auto _ : state) {
        if (flush) {
            DenormalGuard guard;
            fade.run(c);
        } else {
            fade.run(c);
        }
    }
#if defined(__SSE2__)
    _mm_setcsr(saved);
#endif
    perPicture(state, c.pictures);
}
BENCHMARK(BM_FadingSilence)
    ->ArgNames({"fade", "flush"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same fade as the host drives it: processHostBlock with silent blocks, its own guard.
void BM_FadingSilenceThroughHost(benchmark::State& state) {
    FadeRun fade;
    const FadeCase& c = fadeCases[state.range(0)];
    std::vector<double> silence(hostBlock, 0.0), out0(hostBlock), out1(hostBlock);
    double* inAddresses[2] = {silence.data(), silence.data()};
    double* outAddresses[2] = {out0.data(), out1.data()};
    double** in[2] = {&inAddresses[0], &inAddresses[1]};
    double** out[2] = {&outAddresses[0], &outAddresses[1]};
#if defined(__SSE2__)
    const unsigned int saved = _mm_getcsr(); // the host's own state: no flushing
    _mm_setcsr(saved & ~(DenormalGuard::flushToZeroBit | DenormalGuard::denormalsAreZeroBit));
#endif
    for (auto _ : state) {
        fade.startAt(c.level);
        for (int call = 0; call < c.pictures * fadeN / hostBlock; ++call)
            processHostBlock(fade.s, in, out, hostBlock);
        benchmark::ClobberMemory();
    }
#if defined(__SSE2__)
    _mm_setcsr(saved);
#endif
    perPicture(state, c.pictures);
}
BENCHMARK(BM_FadingSilenceThroughHost)->ArgName("fade")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
