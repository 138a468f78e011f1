/*
 * Times storing one chart series of 1024 or 8192 points, plain for x and saturated for y, from
 * sine and cosine data built before the timed loop.
 */
#include "graph/math/SeriesValues.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// One chart's update at the display rate: N x values cast, N y values saturated.
void storeSeries(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> x(n), y(n), xValues(n), yValues(n);
    std::vector<float> xs(n), ys(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::sin(i * 0.01);
        y[i] = std::cos(i * 0.013);
    }
    for (auto _ : state) {
        storeValues(x.data(), n, xValues.data(), xs.data());
        storeValuesSaturated(y.data(), n, yValues.data(), ys.data());
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
        // Makes the compiler treat the stored floats as read, so the writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    // Items are points: n per iteration, although 2n values are stored.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(storeSeries)->Arg(1024)->Arg(8192);

} // namespace
