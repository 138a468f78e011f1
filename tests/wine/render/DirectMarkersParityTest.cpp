// Markers written straight into the back buffer against the same frame drawn through GDI+: the four
// charts of the effect, configured as the effect configures them, on the same data, pixel by pixel.
#include <cmath>
#include <cstdio>
#include <random>

#include "effect/core/PanelGeometry.h"
#include "effect/dsp/SignalPath.h"
#include "tests/wine/render/RenderFixture.h"

namespace {

using namespace render;

constexpr double quarterPi = M_PI / 4, threeEighthsPi = 3 * M_PI / 8;
constexpr uint32_t panelBackColor = 0xFF373737;

enum Chart { LissajousLR, LissajousMS, PolarLinear, PolarCircular };

// The effect's graph of one chart type.
std::unique_ptr<ZRGraph2D> effectChart(HWND parent, Chart chart, int width, int height) {
    static const char* names[4] = {"Liss_LR", "Liss_SM", "Linear", "Circular"};
    auto g = std::make_unique<ZRGraph2D>(GetModuleHandleA(nullptr), names[chart], parent, width, height);
    g->style->marginBackColor = panelBackColor;
    g->drawMargins();
    g->style->axisBackColor = panelBackColor;
    g->redraw(false);
    if (chart == PolarCircular) {
        g->setPointStyle();
        g->polar = 1;
        g->setCompactMargins();
        g->setPolarAngleRange(-45.0, 225.0);
        g->showXLabels = 1;
        g->showYLabels = 0;
        g->showAxes = 0;
        g->customXLabels = 1;
    } else {
        g->setCompactMargins();
        g->setAxisBands(20, 25, 25);
        g->setPointStyle();
    }
    g->showGrid = 1;
    g->callPlotHook = 1;
    if (chart == LissajousLR || chart == LissajousMS) {
        g->setCaptionText(chart == LissajousLR ? "Lissajous Left/Right" : "Lissajous Mid/Side", 1);
        g->setCaptionText(chart == LissajousLR ? "Right" : "Side", 2);
        g->setCaptionText(chart == LissajousLR ? "Left" : "Mid", 4);
        g->setXRange(-1.0, 1.0);
        g->setYRange(-1.0, 1.0);
        g->style->xNumberFormat = g->style->yNumberFormat = 0;
        g->style->xDecimals = g->style->yDecimals = 2;
    } else if (chart == PolarLinear) {
        g->setCaptionText("Polar Linear", 1);
        g->setXRange(-quarterPi, quarterPi);
        g->customXLabels = 1;
        g->appendAxisLabel("L", g->xMin);
        g->appendAxisLabel("C", 0.0);
        g->appendAxisLabel("R", g->xMax);
        g->setYRange(0.0, 1.0);
    } else {
        g->setCaptionText("Polar Circular", 1);
        g->setXRange(-threeEighthsPi, threeEighthsPi);
        g->appendAxisLabel("L", -quarterPi);
        g->appendAxisLabel("C", 0.0);
        g->appendAxisLabel("R", quarterPi);
        g->setYRange(0.0, 1.0);
    }
    g->fastDrawing = 1;
    g->liveUpdate = 1;
    return g;
}

// One picture of N sample pairs (full scale 1) through the effect's signal path.
struct Picture {
    std::vector<double> x[4], y[4]; // per chart
};

template <class Generate> Picture throughSignalPath(int n, Generate generate) {
    SignalPath s;
    s.sampleCount = n;
    allocateBuffers(s);
    std::vector<double> left(512), right(512), outL(512), outR(512);
    double *inPtr[2] = {left.data(), right.data()}, *outPtr[2] = {outL.data(), outR.data()};
    double** inputs[2] = {&inPtr[0], &inPtr[1]};
    double** outputs[2] = {&outPtr[0], &outPtr[1]};
    int index = 0;
    for (int fed = 0; fed < 3 * n; fed += 512) { // several pictures, so smoothing has a history
        for (int i = 0; i < 512; ++i, ++index) {
            double l, r;
            generate(index, l, r);
            left[i] = l * 32768.0;
            right[i] = r * 32768.0;
        }
        processHostBlock(s, inputs, outputs, 512);
    }
    Picture p;
    const double* xs[4] = {s.rightBuffer, s.sideBuffer, s.angleBuffer, s.angleBuffer};
    const double* ys[4] = {s.leftBuffer, s.midBuffer, s.radiusBuffer, s.radiusBuffer};
    for (int c = 0; c < 4; ++c) {
        p.x[c].assign(xs[c], xs[c] + n);
        p.y[c].assign(ys[c], ys[c] + n);
    }
    releaseBuffers(s);
    return p;
}

Picture wideRandom(int n) {
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    return throughSignalPath(n, [&](int, double& l, double& r) {
        l = u(rng);
        r = u(rng);
    });
}

// A centred bass, two mids panned apart and a little noise that differs between the sides.
Picture musicLike(int n) {
    std::mt19937 rng(815);
    std::normal_distribution<double> noise(0.0, 0.02);
    return throughSignalPath(n, [&](int i, double& l, double& r) {
        const double t = i / 44100.0;
        const double bass = 0.45 * std::sin(2 * M_PI * 55 * t);
        const double mid1 = 0.2 * std::sin(2 * M_PI * 440 * t + 0.3);
        const double mid2 = 0.15 * std::sin(2 * M_PI * 660 * t);
        l = bass + 0.8 * mid1 + 0.3 * mid2 + noise(rng);
        r = bass + 0.3 * mid1 + 0.8 * mid2 + noise(rng);
    });
}

// Points at the corners, on the range ends, and just outside them, in every chart's own units.
Picture edges(Chart chart) {
    Picture p;
    const bool polarChart = chart == PolarLinear || chart == PolarCircular;
    const double xLo = chart == PolarLinear ? -quarterPi : (chart == PolarCircular ? -threeEighthsPi : -1.0);
    const double xHi = -xLo, yLo = polarChart ? 0.0 : -1.0, yHi = 1.0;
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
    g.addSeries("series", n, 1.0f, chart == LissajousLR || chart == LissajousMS ? Dot : Stem);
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
        auto g = effectChart(parent.hwnd, chart, size.width, size.height);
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
