/*
 * Times the graph's point routines on synthetic data: sorting by x beside a reference sort,
 * sorting input already in order, thinning markers and mapping polar points. lissajousPoints feeds
 * them all, directly or through sortedPixels. Routines that would spoil their own input get a
 * fresh copy in each iteration while the timer is paused.
 */
#include "graph/math/PointSort.h"
#include "graph/math/PolarMap.h"
#include "graph/math/SeriesThinning.h"

#include "CircularChartGeometry.h"
#include "GraphReferenceSort.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

// A Lissajous picture of a slightly decorrelated stereo signal: x and y in -1..1, unsorted.
std::vector<FPoint> lissajousPoints(int n) {
    // The fixed seed repeats the same points from run to run, so timings can be compared.
    std::mt19937 rng(12345);
    std::normal_distribution<float> noise(0.0f, 0.03f);
    std::vector<FPoint> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Both sines repeat when t grows by 2 pi, so the figure closes about every 459 points.
        const double t = i * 0.0137;
        // Amplitude 0.7 leaves 0.3 up to the edge at 1, ten standard deviations of the noise.
        // Braces evaluate left to right, so x takes the first draw and y the second.
        points[i] = FPoint{static_cast<float>(0.7 * std::sin(3.0 * t) + noise(rng)),
                           static_cast<float>(0.7 * std::sin(2.0 * t + 0.5) + noise(rng))};
    }
    return points;
}

// The same picture as pixels on a 368 x 349 plot, sorted by x as the render sees it before thinning.
std::vector<FPoint> sortedPixels(int n) {
    std::vector<FPoint> points = lissajousPoints(n);
    // Sorting before the mapping is enough: x is scaled by a positive 184, which keeps the order.
    sortPointsByX(points.data(), n);
    // x from -1 to 1 becomes 60 to 428; y is flipped, so 1 lands at 40 and -1 at 389.
    for (FPoint& p : points)
        p = FPoint{244.0f + 184.0f * p.X, 214.5f - 174.5f * p.Y};
    return points;
}

template <void (*Sort)(FPoint*, int)> void sortStage(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<FPoint> source = lissajousPoints(n);
    std::vector<FPoint> work(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        // The last pass left work sorted, so without this copy later iterations would time sorted
        // input. The sizes match, so nothing is reallocated.
        work = source;
        state.ResumeTiming();
        Sort(work.data(), n);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_GraphSortPointsByX(benchmark::State& state) {
    sortStage<sortPointsByX>(state);
}
void BM_GraphExchangeSortReference(benchmark::State& state) {
    sortStage<exchangeSortByX>(state);
}

// Needs no copy per iteration: the first sort is untimed, and each timed one leaves the array in
// order for the next.
void BM_GraphSortAlreadySorted(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<FPoint> points = lissajousPoints(n);
    sortPointsByX(points.data(), n);
    for (auto _ : state) {
        sortPointsByX(points.data(), n);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_GraphThinMarkers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<FPoint> source = sortedPixels(n);
    std::vector<FPoint> work(source.size());
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        work = source;
        state.ResumeTiming();
        // The point 60, 40 is the plot's top left corner, where sortedPixels puts x -1 and y 1.
        kept = thinMarkers(work.data(), n, FPoint{60.0f, 40.0f});
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = kept;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_GraphMapPolarPoints(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const PolarGeometry g = circularChart(IRect{35, 40, 453, 409});
    std::vector<FPoint> source = lissajousPoints(n);
    // Reshapes the points into polar input: X shrinks to about -pi/4..pi/4 and Y loses its sign.
    for (FPoint& p : source)
        p = FPoint{p.X * static_cast<float>(pi / 4), std::fabs(p.Y)};
    std::vector<FPoint> out(source.size());
    for (auto _ : state) {
        // Results go to a separate array, so source serves every iteration without a paused copy.
        mapPolarPoints(g, source.data(), n, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_GraphSortPointsByX)->Arg(1024)->Arg(8192)->Arg(32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphExchangeSortReference)->Arg(1024)->Arg(8192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphSortAlreadySorted)->Arg(8192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphThinMarkers)->Arg(1024)->Arg(8192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphMapPolarPoints)->Arg(1024)->Arg(8192)->Unit(benchmark::kMicrosecond);
