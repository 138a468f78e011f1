// One UI frame as the idle call draws it at each refresh: the latest picture's display maths, the
// chart (its grid and texts from the cache, its dots stamped) and the panel strip, composed into
// the frame that goes to the window. The picture's samples arrive outside the timing, as they
// arrive between two refreshes. By chart type and N, on noise (every dot somewhere else).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "effect/dsp/ChartPicture.h"
#include "lv2/ui/SampleIntake.h"
#include "lv2/ui/ScopeUi.h"
#include "scopehost/audio/TestSignals.h"

namespace {

constexpr UiControlPorts benchPorts = {{0, 1, 2, 3}};

void uiFrame(benchmark::State& state) {
    const int chart = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    SampleIntake* intake = new SampleIntake;
    ScopeUi ui(benchPorts, nullptr, nullptr, std::unique_ptr<PictureSource>(intake));
    ui.controlEvent(benchPorts.ports[SettingSamples], static_cast<float>(n));
    ui.controlEvent(benchPorts.ports[SettingChartType], static_cast<float>(chart));
    TestSignal signal;
    signal.kind = wideSignal;
    std::vector<double> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
    std::vector<float> lf(l.size()), rf(r.size());
    auto nextPicture = [&] {
        renderTestSignal(signal, l.data(), r.data(), n);
        for (int i = 0; i < n; ++i) {
            lf[static_cast<size_t>(i)] = static_cast<float>(l[static_cast<size_t>(i)]);
            rf[static_cast<size_t>(i)] = static_cast<float>(r[static_cast<size_t>(i)]);
        }
        intake->add(lf.data(), rf.data(), n);
    };
    nextPicture();
    ui.composeFrame(true); // the background cached
    for (auto _ : state) {
        state.PauseTiming();
        nextPicture();
        state.ResumeTiming();
        ui.composeFrame(true);
        benchmark::DoNotOptimize(ui.frame());
    }
}

// The display maths of the frame alone (smoothing, peak, normalization, mid/side, polar), to tell
// them from the chart's drawing.
void pictureMaths(benchmark::State& state) {
    const ChartType chart = static_cast<ChartType>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    SampleIntake intake;
    intake.setSampleCount(n);
    TestSignal signal;
    signal.kind = wideSignal;
    std::vector<double> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
    std::vector<float> lf(l.size()), rf(r.size());
    for (auto _ : state) {
        state.PauseTiming();
        renderTestSignal(signal, l.data(), r.data(), n);
        for (size_t i = 0; i < l.size(); ++i) {
            lf[i] = static_cast<float>(l[i]);
            rf[i] = static_cast<float>(r[i]);
        }
        intake.add(lf.data(), rf.data(), n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(showLatestPicture(intake.path(), pictureStageFor(chart)));
    }
}

BENCHMARK(pictureMaths)
    ->ArgNames({"chart", "N"})
    ->ArgsProduct({{0, 1, 3}, {8192, 32768}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(uiFrame)
    ->ArgNames({"chart", "N"})
    ->ArgsProduct({{0, 1, 2, 3}, {1024, 8192, 32768}})
    ->Unit(benchmark::kMillisecond);

} // namespace
