// The report's quality checks, each on its own, on 44.1 kHz stereo: "realtime" is seconds of
// audio per second of work; an hour costs 3600 / realtime seconds on one core.
#include "scopehost/report/BandCorrelation.h"
#include "scopehost/report/ChannelDelay.h"
#include "scopehost/report/InputFlags.h"
#include "scopehost/report/MonoLoudness.h"
#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/ReportAnalysis.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr size_t block = 65536; // frames per read, as the report reads

struct Signal {
    std::vector<double> left, right;
    Signal() : left(block), right(block) {
        uint32_t state = 1;
        double low = 0;
        for (size_t i = 0; i < block; ++i) {
            state = state * 1664525u + 1013904223u;
            const double v = (state >> 8) * (2.0 / 16777216.0) - 1.0;
            low = 0.95 * low + 0.05 * v; // some weight at the bottom, as music has
            left[i] = 0.3 * v + low;
            right[i] = 0.2 * v + 0.9 * low;
        }
    }
};

void realTime(benchmark::State& state) {
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(block) / 44100.0,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MonoLoudness(benchmark::State& state) {
    const Signal s;
    MonoLoudness meter(44100);
    std::vector<LoudnessWindow> done;
    for (auto _ : state) {
        done.clear();
        meter.feed(s.left.data(), s.right.data(), block, done);
        benchmark::DoNotOptimize(done.data());
    }
    realTime(state);
}
BENCHMARK(BM_MonoLoudness);

void BM_ChannelDelay(benchmark::State& state) {
    const Signal s;
    ChannelDelay delay(44100);
    std::vector<DelayWindow> done;
    for (auto _ : state) {
        done.clear();
        delay.feed(s.left.data(), s.right.data(), block, done);
        benchmark::DoNotOptimize(done.data());
    }
    realTime(state);
}
BENCHMARK(BM_ChannelDelay);

// The right channel 1 ms late: every window names its delay and checks it band by band.
void BM_ChannelDelayLate(benchmark::State& state) {
    const Signal s;
    std::vector<double> late(block);
    for (size_t i = 0; i < block; ++i)
        late[i] = s.left[(i + block - 44) % block];
    ChannelDelay delay(44100);
    std::vector<DelayWindow> done;
    for (auto _ : state) {
        done.clear();
        delay.feed(s.left.data(), late.data(), block, done);
        benchmark::DoNotOptimize(done.data());
    }
    realTime(state);
}
BENCHMARK(BM_ChannelDelayLate);

void BM_BandCorrelation(benchmark::State& state) {
    const Signal s;
    BandCorrelation bands(44100);
    std::vector<BandWindow> done;
    for (auto _ : state) {
        done.clear();
        bands.feed(s.left.data(), s.right.data(), block, done);
        benchmark::DoNotOptimize(done.data());
    }
    realTime(state);
}
BENCHMARK(BM_BandCorrelation);

void BM_InputFlags(benchmark::State& state) {
    const Signal s;
    InputSums sums;
    for (auto _ : state) {
        addInputFrames(sums, s.left.data(), s.right.data(), block);
        benchmark::DoNotOptimize(sums);
    }
    realTime(state);
}
BENCHMARK(BM_InputFlags);

// Every measure of a window together, as one measuring thread runs them, and the report's own
// work on the windows (totals, passages), as the main thread does it.
void BM_ReportAnalysis(benchmark::State& state) {
    const Signal s;
    ReportAnalysis analysis(44100);
    PhaseReportSettings settings;
    settings.sampleRate = 44100;
    PhaseReport report(settings);
    std::vector<DiagnosedWindow> done;
    for (auto _ : state) {
        done.clear();
        analysis.feed(s.left.data(), s.right.data(), block, done);
        for (const DiagnosedWindow& w : done)
            report.add(w.phase, w.diagnosis);
        benchmark::DoNotOptimize(done.data());
    }
    realTime(state);
}
BENCHMARK(BM_ReportAnalysis);

} // namespace
