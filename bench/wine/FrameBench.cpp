// Frame cost of the effect's four charts under Wine, configured as the effect configures them, at
// N = 1024, 8192 and 32768 on a wide random and a music-like signal passed through the effect's
// signal path. Each frame is timed three ways: without series (background, grid cache, tick marks,
// frame, labels, present), without markers (an unknown marker shape: sorting, cut, transform and
// thinning still run) and complete; markers through GDI+ and written directly, side by side. The
// median of the frames is reported, and beside it the stamping alone of the same markers, the
// display's work on a new picture for that chart, and the refresh as the effect makes it: picture
// work and direct frame.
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

#include "EffectCharts.h"
#include "graph/MarkerPixelRules.h"
#include "graph/ZRGraph2D.h"
#include "graph/math/CartesianMap.h"
#include "graph/math/MarkerCut.h"
#include "graph/math/PointSort.h"
#include "graph/math/PolarMap.h"
#include "graph/math/SeriesThinning.h"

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

double now() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * double(t.QuadPart) / double(f.QuadPart);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median milliseconds of one refresh, as the effect's display timer makes it.
double medianRefresh(ZRGraph2D& g, int frames) {
    for (int i = 0; i < 3; ++i) { // warm-up, and the caches are built
        g.refresh();
        pump();
    }
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const double t0 = now();
        g.refresh();
        pump();
        times.push_back(now() - t0);
    }
    return median(times);
}

// The markers a render writes, in client pixels, and the median time of writing only them.
double medianStamping(ZRGraph2D& g, int frames) {
    const Series& s = *g.series[0];
    std::vector<FPoint> p(s.pointCount), ends;
    for (int i = 0; i < s.pointCount; ++i)
        p[i] = FPoint{s.xs[i], s.ys[i]};
    int m = s.pointCount;
    if (!g.polar) {
        sortPointsByX(p.data(), m);
        m = cutToXRange(p.data(), m, g.xMin, g.xMax);
        const CartesianSteps steps = cartesianSteps(g.plotRect, g.xMin, g.xMax, g.yMin, g.yMax);
        for (int i = 0; i < m; ++i)
            p[i] = mapCartesian(steps, p[i].X, p[i].Y);
        m = thinMarkers(p.data(), m, FPoint{float(g.plotRect.left), float(g.plotRect.top)});
        for (int i = 0; i < m; ++i)
            ends.push_back(FPoint{p[i].X, float(g.plotRect.bottom)});
    } else {
        const PolarGeometry geometry = g.polarGeometry();
        for (int i = 0; i < m; ++i) {
            double ex, ey;
            mapPolarPoint(geometry, p[i].X, 0.0, ex, ey);
            ends.push_back(FPoint{float(ex), float(ey)});
        }
        mapPolarPoints(geometry, p.data(), m, p.data());
    }
    const MarkerPixelRules& rules = markerPixelRules();
    std::vector<double> times;
    for (int f = 0; f < frames; ++f) {
        GdiFlush();
        const double t0 = now();
        StemColumns stems;
        stems.begin(g.backBufferPixels, g.markerClip, 0xFF00FF00u);
        for (int i = 0; i < m; ++i)
            if (s.markerShape == Dot)
                stampDot(g.backBufferPixels, g.markerClip, rules.stamps, p[i], 0xFF00FF00u);
            else
                stems.add(p[i], ends[i]);
        stems.flush();
        times.push_back(now() - t0);
    }
    return median(times);
}

using namespace effectcharts;

// How far the display works a picture for each chart.
PictureStage stageOf(Chart chart) {
    return chart == LissajousLR ? lissajousStage : chart == LissajousMS ? midSideStage : polarStage;
}

// Median milliseconds of the display's work on one new picture for a chart: taking it, smoothing,
// peak, normalization and, as the chart needs them, mid/side and polar. The picture comes in as one
// block, which is not timed.
double medianPictureWork(int n, Chart chart, int frames) {
    SignalPath s;
    s.sampleCount = n;
    allocateBuffers(s);
    std::vector<double> samples[2] = {std::vector<double>(n), std::vector<double>(n)};
    std::mt19937 random(9);
    std::uniform_real_distribution<double> u(-30000.0, 30000.0);
    for (auto& channel : samples)
        for (double& x : channel)
            x = u(random);
    double* addresses[2] = {samples[0].data(), samples[1].data()};
    double** pins[2] = {&addresses[0], &addresses[1]};
    std::vector<double> times;
    for (int f = 0; f < frames; ++f) {
        processHostBlock(s, pins, pins, n);
        const double t0 = now();
        showLatestPicture(s, stageOf(chart));
        times.push_back(now() - t0);
    }
    releaseBuffers(s);
    return median(times);
}

struct Bench {
    const char* name;
    Chart chart;
    ZRGraph2D* graph;
};

void benchChart(const Bench& c, const Picture& picture, const char* signal, int frames) {
    ZRGraph2D& g = *c.graph;
    const int shape = markerShapeOf(c.chart);
    const std::vector<double>& xs = picture.x[c.chart];
    const std::vector<double>& ys = picture.y[c.chart];
    const int n = static_cast<int>(xs.size());
    g.removeAllSeries();
    g.addSeries("Series", n, 1.0f, shape);
    g.setSeriesData(g.series[0], n, xs.data(), ys.data());
    g.liveUpdate = 1;
    g.resetDrawing();
    ShowWindow(g.hwnd, SW_SHOW);
    double ms[2][3]; // [direct][no series, no markers, complete]
    for (int direct = 0; direct < 2; ++direct) {
        g.directMarkers = direct;
        g.plotStyle = linePlotStyle;
        ms[direct][0] = medianRefresh(g, frames);
        g.plotStyle = pointPlotStyle;
        g.series[0]->markerShape = noMarker;
        ms[direct][1] = medianRefresh(g, frames);
        g.series[0]->markerShape = shape;
        ms[direct][2] = medianRefresh(g, frames);
    }
    const double stamping = medianStamping(g, frames);
    const double pictureMs = medianPictureWork(n, c.chart, frames);
    ShowWindow(g.hwnd, SW_HIDE);
    std::printf("| %-14s | %-10s | %5d | %6.2f | %6.2f | %8.2f | %8.2f | %6.2f | %7.2f | %6.2f | %5.0fx | "
                "%6.2f | %6.2f |\n",
                c.name, signal, n, ms[1][0], ms[1][1] - ms[1][0], ms[0][2] - ms[0][1], ms[0][2],
                ms[1][2] - ms[1][1], ms[1][2], stamping, ms[0][2] / ms[1][2], pictureMs,
                pictureMs + ms[1][2]);
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    HWND parent = makeParent();
    std::unique_ptr<ZRGraph2D> graphs[4];
    for (Chart chart : {LissajousLR, LissajousMS, PolarLinear, PolarCircular})
        graphs[chart] = makeChart(parent, chart, graphWidth, graphHeight);
    pump();
    const double t0 = now();
    const MarkerPixelRules& rules = markerPixelRules();
    std::printf("pixel rules measured in %.1f ms (dots %s, lines %s)\n", now() - t0,
                rules.dots ? "direct" : "GDI+", rules.lines ? "direct" : "GDI+");
    const Bench charts[] = {{"Lissajous L/R", LissajousLR, graphs[LissajousLR].get()},
                            {"Lissajous M/S", LissajousMS, graphs[LissajousMS].get()},
                            {"Polar Linear", PolarLinear, graphs[PolarLinear].get()},
                            {"Polar Circular", PolarCircular, graphs[PolarCircular].get()}};
    for (const Bench& c : charts)
        ShowWindow(c.graph->hwnd, SW_HIDE);
    std::printf("median of %d frames, milliseconds\n", frames);
    std::printf(
        "| chart | signal | N | background | preparation | GDI+ markers | GDI+ frame | direct markers |"
        " direct frame | stamping alone | speed-up | picture work | refresh |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (int n : {1024, 8192, 32768})
        for (bool music : {false, true}) {
            const Picture picture = music ? musicLike(n) : wideRandom(n);
            for (const Bench& c : charts)
                benchChart(c, picture, music ? "music-like" : "wide", frames);
        }
    DestroyWindow(parent);
    return 0;
}
