// The phase report's statistics against its budget: an hour of 44.1 kHz stereo in at most 15 s
// on one core, 240 times real time, decoding included. "realtime" is seconds of 44.1 kHz audio
// per second of work.
#include "graph/math/Angles.h"
#include "scopehost/audio/WavDecode.h"
#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/PhaseTimeline.h"
#include "scopehost/report/PhaseWindows.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr size_t block = 65536; // frames per read

void realTime(benchmark::State& state, size_t frames) {
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(frames) / 44100.0,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

std::vector<double> tone(size_t n, double hz, double phase) {
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = 0.5 * std::sin(2 * pi * hz * static_cast<double>(i) / 44100.0 + phase);
    return v;
}

// The sums alone, over one block.
void BM_PhaseSums(benchmark::State& state) {
    const std::vector<double> left = tone(block, 440, 0), right = tone(block, 440, 1);
    for (auto _ : state) {
        PhaseSums sums;
        addFrames(sums, left.data(), right.data(), block);
        benchmark::DoNotOptimize(sums);
    }
    realTime(state, block);
}
BENCHMARK(BM_PhaseSums);

// What the report does per read: 16-bit PCM decoded, cut into windows, each measured and added
// to the report and the timeline.
void BM_PhaseReportBlock16(benchmark::State& state) {
    WavFormat format;
    format.channels = 2;
    format.sampleRate = 44100;
    format.bitsPerSample = 16;
    format.blockAlign = 4;
    std::vector<uint8_t> data(block * 4);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37 + (i >> 9));
    std::vector<double> left(block), right(block);
    PhaseWindowing windowing(44100);
    PhaseReport report;
    PhaseTimeline timeline(1800, 3600);
    std::vector<PhaseWindow> done;
    for (auto _ : state) {
        convertWavFrames(format, data.data(), block, left.data(), right.data());
        done.clear();
        windowing.feed(left.data(), right.data(), block, done);
        for (const PhaseWindow& w : done) {
            report.add(w);
            timeline.add(w);
        }
        benchmark::DoNotOptimize(done.data());
    }
    realTime(state, block);
}
BENCHMARK(BM_PhaseReportBlock16);

} // namespace
