// The direct marker writers alone: 8192 dots or stems into a client-sized surface, the physical
// limit of a frame's markers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "graph/math/PixelRaster.h"

namespace {

constexpr int surfaceWidth = 488, surfaceHeight = 420;
constexpr IRect plot = {30, 20, 463, 400};

DotStamps roundStamps() { // a plain disc for every phase: the cost does not depend on the shape
    DotStamps stamps;
    DotStamps::Mask mask{};
    for (int r = 0; r < DotStamps::size; ++r)
        for (int c = 0; c < DotStamps::size; ++c) {
            const int dx = c - DotStamps::reach, dy = r - DotStamps::reach;
            // Bit c stands for column c. The disc has radius 3 with its edge included: 7 bits in
            // the middle row, 5 in the rows one and two away, 1 in the rows three away.
            if (dx * dx + dy * dy <= 9) mask[r] = static_cast<uint16_t>(mask[r] | (1u << c));
        }
    stamps.masks.push_back(mask);
    return stamps;
}

// Points are drawn before the loop, so only stamping is timed. The surface is not cleared between
// iterations; later passes write the same colour over the same dots.
void BM_StampDots(benchmark::State& state) {
    std::vector<uint32_t> pixels(surfaceWidth * surfaceHeight);
    PixelSurface surface{pixels.data(), surfaceWidth, surfaceHeight};
    ClipSpans clip;
    clipSpansFromRect(clip, plot, surfaceWidth, surfaceHeight);
    const DotStamps stamps = roundStamps();
    std::mt19937 rng(1);
    // Centres fall inside the plot, so a dot near its edge reaches across and meets the clip.
    std::uniform_real_distribution<float> x(plot.left, plot.right), y(plot.top, plot.bottom);
    std::vector<FPoint> points(static_cast<size_t>(state.range(0)));
    for (FPoint& p : points)
        p = FPoint{x(rng), y(rng)};
    for (auto _ : state) {
        for (const FPoint& p : points)
            stampDot(surface, clip, stamps, p, 0xFF00FF00u);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StampDots)->Arg(1024)->Arg(8192)->Arg(32768);

// Stems of a circular chart: from a point of the sector out to its outer ring.
void BM_DrawRadialStems(benchmark::State& state) {
    std::vector<uint32_t> pixels(surfaceWidth * surfaceHeight);
    PixelSurface surface{pixels.data(), surfaceWidth, surfaceHeight};
    // A uniform mask over the whole surface; the stems span at most x 64..424 and y 50..358,
    // within 488 x 420.
    std::vector<uint8_t> mask(pixels.size(), 1);
    ClipSpans clip;
    clipSpansFromMask(clip, mask.data(), surfaceWidth, surfaceHeight);
    const float cx = 244, cy = 230, inner = 10, outer = 180;
    std::mt19937 rng(2);
    // The angles run from -45 to 225 degrees, a sweep of 270 that leaves the gap at the bottom.
    std::uniform_real_distribution<float> angle(-0.785f, 3.927f), radius(inner, outer);
    std::vector<FPoint> from(static_cast<size_t>(state.range(0))), to(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        const float a = angle(rng), r = radius(rng);
        // The sine is subtracted because pixel rows count downwards. Both ends share the angle a,
        // which makes the stem radial, with length 180 - r: a point at radius 100 gives 80 pixels.
        from[i] = FPoint{cx + r * std::cos(a), cy - r * std::sin(a)};
        to[i] = FPoint{cx + outer * std::cos(a), cy - outer * std::sin(a)};
    }
    for (auto _ : state) {
        for (size_t i = 0; i < from.size(); ++i)
            drawThinLine(surface, clip, from[i], to[i], 0xFF00FF00u);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Items are stems, whatever their length, so the rate depends on the spread of radii, 10 to
    // 180.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawRadialStems)->Arg(1024)->Arg(8192)->Arg(32768);

} // namespace
