// The Cairo painter of the chart description at 480 x 480: a frame with its background cached
// (copy, markers through PixelRaster, what lies over them) on every chart at N = 8192 and 32768,
// and a new background (the description built, painted and its overlay kept).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <random>
#include <vector>

#include "effect/dsp/ChartPicture.h"
#include "effect/dsp/SignalPath.h"
#include "effect/settings/ChartConfigs.h"
#include "graph/cairo/CairoChart.h"

namespace {

constexpr int side = 480;

// A wide random signal through the signal path, as the display shows it.
struct WidePicture {
    SignalPath path;
    explicit WidePicture(int n) {
        path.sampleCount = n;
        allocateBuffers(path);
        std::mt19937 rng(4711);
        std::uniform_real_distribution<double> u(-32768.0, 32768.0);
        std::vector<double> left(512), right(512), outL(512), outR(512);
        double *in[2] = {left.data(), right.data()}, *out[2] = {outL.data(), outR.data()};
        double** inputs[2] = {&in[0], &in[1]};
        double** outputs[2] = {&out[0], &out[1]};
        for (int fed = 0; fed < 3 * n; fed += 512) {
            for (int i = 0; i < 512; ++i) {
                left[i] = u(rng);
                right[i] = u(rng);
            }
            processHostBlock(path, inputs, outputs, 512);
        }
        showLatestPicture(path, polarStage);
    }
    ~WidePicture() { releaseBuffers(path); }
};

void BM_CairoFrame(benchmark::State& state) {
    const ChartType chart = static_cast<ChartType>(state.range(0));
    const WidePicture wide(static_cast<int>(state.range(1)));
    const ChartPicture picture = chartPicture(wide.path, chart);
    CairoChart painter;
    painter.setSize(side, side);
    painter.setChart(chartConfig(chart));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    painter.prepare();
    for (auto _ : state)
        if (!painter.draw(surface, picture.x, picture.y, picture.count)) state.SkipWithError("draw refused");
    cairo_surface_destroy(surface);
    state.SetLabel(chartTypeName(chart));
}
BENCHMARK(BM_CairoFrame)
    ->ArgsProduct({{LissajousLR, LissajousMS, PolarLinear, PolarCircular}, {8192, 32768}})
    ->Unit(benchmark::kMillisecond);

void BM_CairoBackground(benchmark::State& state) {
    const ChartType chart = static_cast<ChartType>(state.range(0));
    CairoChart painter;
    painter.setSize(side, side);
    const ChartConfig config = chartConfig(chart);
    for (auto _ : state) {
        painter.setChart(config);
        painter.prepare();
    }
    state.SetLabel(chartTypeName(chart));
}
BENCHMARK(BM_CairoBackground)->DenseRange(LissajousLR, PolarCircular)->Unit(benchmark::kMillisecond);

} // namespace
