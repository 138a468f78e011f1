// Frame cost of the graph under Wine: one refresh of a streaming Lissajous graph (cartesian, Dot
// series) and of a streaming circular graph (polar, Stem series), configured as the effect does,
// with random pictures of 1024 and 8192 points. Each chart is timed three ways: complete, with the
// marker calls left out (an unknown marker shape: sorting, cut, transform and thinning still run),
// and with the whole series render left out (a plot style other than points).
//
// Usage: frame_bench.exe [frames]   (run under the project's headless Wine prefix)
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "graph/ZRGraph2D.h"
#include "graph/core/CartesianMap.h"
#include "graph/core/PointSort.h"
#include "graph/core/SeriesThinning.h"

namespace {

constexpr int graphWidth = 488, graphHeight = 420; // about the effect's graph in its 500 x 490 dialog
constexpr int noMarker = 0;
constexpr int linePlotStyle = 1;

LRESULT CALLBACK parentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

HWND makeParent() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = parentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LumivectorFrameBench";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, wc.lpszClassName, "frame bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                             graphWidth + 40, graphHeight + 60, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}

void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

std::unique_ptr<ZRGraph2D> makeLissajous(HWND parent) {
    auto g =
        std::make_unique<ZRGraph2D>(GetModuleHandleA(nullptr), "Liss_LR", parent, graphWidth, graphHeight);
    g->setCompactMargins();
    g->setAxisBands(20, 25, 25);
    g->setPointStyle();
    g->showGrid = 1;
    g->callPlotHook = 1;
    g->setCaptionText("Lissajous Left/Right", 1);
    g->setCaptionText("Right", 2);
    g->setCaptionText("Left", 4);
    g->setXRange(-1, 1);
    g->setYRange(-1, 1);
    g->style->xNumberFormat = g->style->yNumberFormat = 0;
    g->style->xDecimals = g->style->yDecimals = 2;
    g->fastDrawing = 1;
    return g;
}

std::unique_ptr<ZRGraph2D> makeCircular(HWND parent) {
    auto g =
        std::make_unique<ZRGraph2D>(GetModuleHandleA(nullptr), "Circular", parent, graphWidth, graphHeight);
    g->setPointStyle();
    g->polar = 1;
    g->setCompactMargins();
    g->setPolarAngleRange(-45, 225);
    g->showGrid = 1;
    g->setCaptionText("Polar Circular", 1);
    g->showXLabels = 1;
    g->showYLabels = 0;
    g->showAxes = 0;
    g->callPlotHook = 1;
    g->customXLabels = 1;
    g->setXRange(-3 * M_PI / 8, 3 * M_PI / 8);
    g->appendAxisLabel("L", -M_PI / 4);
    g->appendAxisLabel("C", 0);
    g->appendAxisLabel("R", M_PI / 4);
    g->setYRange(0, 1);
    g->fastDrawing = 1;
    return g;
}

void fillRandom(ZRGraph2D& g, int n, int shape, double xLo, double xHi, double yLo, double yHi) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> x(xLo, xHi), y(yLo, yHi);
    std::vector<double> xs(n), ys(n);
    for (int i = 0; i < n; ++i) {
        xs[i] = x(rng);
        ys[i] = y(rng);
    }
    g.removeAllSeries();
    g.addSeries("Series", n, 1.0f, shape);
    g.setSeriesData(g.series[0], n, xs.data(), ys.data());
}

// Markers a cartesian series draws after the cut and the thinning.
int cartesianMarkers(const ZRGraph2D& g) {
    const Series& s = *g.series[0];
    std::vector<FPoint> p(s.pointCount);
    for (int i = 0; i < s.pointCount; ++i)
        p[i] = FPoint{s.xs[i], s.ys[i]};
    sortPointsByX(p.data(), s.pointCount);
    const int m = cutToXRange(p.data(), s.pointCount, g.xMin, g.xMax);
    const CartesianSteps steps = cartesianSteps(g.plotRect, g.xMin, g.xMax, g.yMin, g.yMax);
    for (int i = 0; i < m; ++i)
        p[i] = mapCartesian(steps, p[i].X, p[i].Y);
    return thinMarkers(p.data(), m, FPoint{float(g.plotRect.left), float(g.plotRect.top)});
}

double millisecondsPerRefresh(ZRGraph2D& g, int frames) {
    for (int i = 0; i < 3; ++i) { // warm-up, and the cache is built
        g.refresh();
        pump();
    }
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < frames; ++i) {
        g.refresh();
        pump();
    }
    QueryPerformanceCounter(&t1);
    return 1000.0 * double(t1.QuadPart - t0.QuadPart) / double(f.QuadPart) / frames;
}

struct Variant {
    const char* name;
    bool markers;
    bool series;
};

void benchChart(const char* chart, ZRGraph2D& g, int shape, double xLo, double xHi, double yLo, double yHi,
                int frames) {
    const Variant variants[] = {
        {"complete", true, true}, {"no markers", false, true}, {"no series", false, false}};
    for (int n : {1024, 8192}) {
        fillRandom(g, n, shape, xLo, xHi, yLo, yHi);
        g.liveUpdate = 1;
        g.resetDrawing();
        double ms[3];
        for (int v = 0; v < 3; ++v) {
            g.series[0]->markerShape = variants[v].markers ? shape : noMarker;
            g.plotStyle = variants[v].series ? pointPlotStyle : linePlotStyle;
            ms[v] = millisecondsPerRefresh(g, frames);
        }
        g.plotStyle = pointPlotStyle;
        g.series[0]->markerShape = shape;
        const int drawn = g.polar ? n : cartesianMarkers(g);
        std::printf(
            "%-10s %5d points  %5d markers  complete %7.3f ms  no markers %7.3f ms  no series %7.3f ms"
            "  markers %4.1f%%  series %4.1f%%\n",
            chart, n, drawn, ms[0], ms[1], ms[2], 100.0 * (ms[0] - ms[1]) / ms[0],
            100.0 * (ms[0] - ms[2]) / ms[0]);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    HWND parent = makeParent();
    {
        auto lissajous = makeLissajous(parent);
        pump();
        benchChart("Lissajous", *lissajous, Dot, -1, 1, -1, 1, frames);
    }
    {
        auto circular = makeCircular(parent);
        pump();
        benchChart("Circular", *circular, Stem, -3 * M_PI / 8, 3 * M_PI / 8, 0, 1, frames);
    }
    DestroyWindow(parent);
    return 0;
}
