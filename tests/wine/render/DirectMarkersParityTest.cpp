// Markers written straight into the back buffer against the same frame drawn through GDI+: the four
// charts of the effect, configured as the effect configures them, on the same data, pixel by pixel.
#include <cmath>
#include <cstdio>

#include "effect/settings/PanelGeometry.h"
#include "tests/support/EffectCharts.h"
#include "tests/wine/render/RenderFixture.h"

namespace {

using namespace render;

using namespace effectcharts;

// Points at the corners, on the range ends, and just outside them, in every chart's own units.
Picture edges(Chart chart) {
    Picture p;
    const AxisRange& range = chartSetups[chart].range;
    const double xLo = range.xMin, xHi = range.xMax, yLo = range.yMin, yHi = range.yMax;
    const double nudge = 1e-4;
    const double xsAt[] = {xLo - nudge, xLo, xLo + nudge, 0.0, xHi - nudge, xHi, xHi + nudge};
    const double ysAt[] = {yLo - nudge, yLo, yLo + nudge, 0.5, yHi - nudge, yHi, yHi + nudge};
    for (double x : xsAt)
        for (double y : ysAt) {
            p.x[chart].push_back(x);
            p.y[chart].push_back(y);
        }
    return p;
}

struct Size {
    const char* name;
    int width, height;
};
const Size sizes[] = {
    {"default", 484, graphHeightFor(451)},
    {"minimum", minPanelWidth - 16, graphHeightFor(minPanelHeight - 39)},
    {"large", 1400, 1000},
};

struct Comparison {
    int differing = 0, outsidePlot = 0, plotPixels = 1;
};

// The same data drawn both ways into the graph's back buffer.
Comparison compareBothWays(ZRGraph2D& g, Chart chart, const std::vector<double>& xs,
                           const std::vector<double>& ys) {
    const int n = static_cast<int>(xs.size());
    g.removeAllSeries();
    g.addSeries("series", n, 1.0f, markerShapeOf(chart));
    g.setSeriesData(g.series[0], n, xs.data(), ys.data());
    PixelImage images[2];
    for (int direct = 0; direct < 2; ++direct) {
        g.directMarkers = direct;
        g.resetDrawing();
        g.polar ? g.redraw(false) : g.renderPlot(false); // the first builds the grid cache
        g.polar ? g.redraw(false) : g.renderPlot(false);
        images[direct] = readSurface(g.backBufferDC, g.backBufferPixels.width, g.backBufferPixels.height);
    }
    g.directMarkers = 1;
    Comparison c;
    const IRect& r = g.plotRect;
    c.plotPixels = (r.right - r.left) * (r.bottom - r.top);
    for (int y = 0; y < images[0].height; ++y)
        for (int x = 0; x < images[0].width; ++x) {
            if (images[0].at(x, y) == images[1].at(x, y)) continue;
            ++c.differing;
            if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) ++c.outsidePlot;
        }
    return c;
}

struct ParityCase {
    const char* name;
    Chart chart;
};

class DirectMarkers : public RenderTest, public ::testing::WithParamInterface<ParityCase> {};

// Identical pixels where the platform's rules are reproduced; where a line's cannot be matched
// exactly (an end on a half pixel, a line at 45 degrees), a few stray pixels inside the plot.
TEST_P(DirectMarkers, DrawTheSamePixelsAsGdiPlus) {
    const Chart chart = GetParam().chart;
    const Picture pictures[] = {wideRandom(8192), musicLike(8192), edges(chart)};
    const char* signalNames[] = {"wide random", "music-like", "edges"};
    for (const Size& size : sizes) {
        auto g = makeChart(parent.hwnd, chart, size.width, size.height);
        ASSERT_TRUE(g->backBufferPixels.bits) << size.name;
        for (int s = 0; s < 3; ++s) {
            const Comparison c = compareBothWays(*g, chart, pictures[s].x[chart], pictures[s].y[chart]);
            std::printf("%-22s %-8s %-12s %6d of %7d plot pixels differ\n", GetParam().name, size.name,
                        signalNames[s], c.differing, c.plotPixels);
            EXPECT_EQ(c.outsidePlot, 0) << size.name << ", " << signalNames[s];
            EXPECT_LE(c.differing * 1000, c.plotPixels) << size.name << ", " << signalNames[s];
            if (chart == LissajousLR || chart == LissajousMS) { // dots are stamped from GDI+'s own shapes
                EXPECT_EQ(c.differing, 0) << size.name << ", " << signalNames[s];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, DirectMarkers,
                         ::testing::Values(ParityCase{"LissajousLeftRight", LissajousLR},
                                           ParityCase{"LissajousMidSide", LissajousMS},
                                           ParityCase{"PolarLinear", PolarLinear},
                                           ParityCase{"PolarCircular", PolarCircular}),
                         [](const ::testing::TestParamInfo<ParityCase>& info) { return info.param.name; });

} // namespace
