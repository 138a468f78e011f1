// Frame cost of the effect's four charts under Wine, configured as the effect configures them, at
// N = 1024, 8192 and 32768 on a wide random and a music-like signal passed through the effect's
// signal path. Each frame is timed three ways: without series (background, grid cache, tick marks,
// frame, labels, present), without markers (an unknown marker shape: sorting, cut, transform and
// thinning still run) and complete; markers through GDI+ and written directly, side by side. The
// median of the frames is reported, and beside it the stamping alone of the same markers.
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

#include "effect/dsp/SignalPath.h"
#include "graph/MarkerPixelRules.h"
#include "graph/ZRGraph2D.h"
#include "graph/core/CartesianMap.h"
#include "graph/core/MarkerClip.h"
#include "graph/core/PointSort.h"
#include "graph/core/PolarMap.h"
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

std::unique_ptr<ZRGraph2D> makeCartesian(HWND parent, const char* name, const char* title, bool lissajous) {
    auto g = std::make_unique<ZRGraph2D>(GetModuleHandleA(nullptr), name, parent, graphWidth, graphHeight);
    g->style->marginBackColor = g->style->axisBackColor = 0xFF373737;
    g->setCompactMargins();
    g->setAxisBands(20, 25, 25);
    g->setPointStyle();
    g->showGrid = 1;
    g->callPlotHook = 1;
    g->setCaptionText(title, 1);
    if (lissajous) {
        g->setXRange(-1, 1);
        g->setYRange(-1, 1);
        g->style->xNumberFormat = g->style->yNumberFormat = 0;
        g->style->xDecimals = g->style->yDecimals = 2;
    } else {
        g->setXRange(-M_PI / 4, M_PI / 4);
        g->customXLabels = 1;
        g->appendAxisLabel("L", g->xMin);
        g->appendAxisLabel("C", 0.0);
        g->appendAxisLabel("R", g->xMax);
        g->setYRange(0, 1);
    }
    g->fastDrawing = 1;
    return g;
}

std::unique_ptr<ZRGraph2D> makeCircular(HWND parent) {
    auto g =
        std::make_unique<ZRGraph2D>(GetModuleHandleA(nullptr), "Circular", parent, graphWidth, graphHeight);
    g->style->marginBackColor = g->style->axisBackColor = 0xFF373737;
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

// The six picture buffers of the signal path after a few pictures of the signal.
struct Picture {
    std::vector<double> right, left, side, mid, angle, radius;
};

Picture throughSignalPath(int n, bool music) {
    SignalPath s;
    s.sampleCount = n;
    allocateBuffers(s);
    std::mt19937 rng(music ? 815 : 4711);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::vector<double> l(512), r(512), ol(512), orr(512);
    double *in[2] = {l.data(), r.data()}, *out[2] = {ol.data(), orr.data()};
    double** inputs[2] = {&in[0], &in[1]};
    double** outputs[2] = {&out[0], &out[1]};
    long index = 0;
    for (int fed = 0; fed < 3 * n; fed += 512) {
        for (int i = 0; i < 512; ++i, ++index) {
            if (music) {
                const double t = index / 44100.0;
                const double bass = 0.45 * std::sin(2 * M_PI * 55 * t);
                const double mid1 = 0.2 * std::sin(2 * M_PI * 440 * t + 0.3);
                const double mid2 = 0.15 * std::sin(2 * M_PI * 660 * t);
                l[i] = 32768.0 * (bass + 0.8 * mid1 + 0.3 * mid2 + noise(rng));
                r[i] = 32768.0 * (bass + 0.3 * mid1 + 0.8 * mid2 + noise(rng));
            } else {
                l[i] = 32768.0 * uniform(rng);
                r[i] = 32768.0 * uniform(rng);
            }
        }
        processHostBlock(s, inputs, outputs, 512);
    }
    Picture p{{s.rightBuffer, s.rightBuffer + n}, {s.leftBuffer, s.leftBuffer + n},
              {s.sideBuffer, s.sideBuffer + n},   {s.midBuffer, s.midBuffer + n},
              {s.angleBuffer, s.angleBuffer + n}, {s.radiusBuffer, s.radiusBuffer + n}};
    releaseBuffers(s);
    return p;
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

struct Chart {
    const char* name;
    ZRGraph2D* graph;
    int shape;
    std::vector<double> Picture::*x;
    std::vector<double> Picture::*y;
};

void benchChart(const Chart& c, const Picture& picture, const char* signal, int frames) {
    ZRGraph2D& g = *c.graph;
    const std::vector<double>& xs = picture.*(c.x);
    const std::vector<double>& ys = picture.*(c.y);
    const int n = static_cast<int>(xs.size());
    g.removeAllSeries();
    g.addSeries("Series", n, 1.0f, c.shape);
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
        g.series[0]->markerShape = c.shape;
        ms[direct][2] = medianRefresh(g, frames);
    }
    const double stamping = medianStamping(g, frames);
    ShowWindow(g.hwnd, SW_HIDE);
    std::printf("| %-14s | %-10s | %5d | %6.2f | %6.2f | %8.2f | %8.2f | %6.2f | %7.2f | %6.2f | %5.0fx |\n",
                c.name, signal, n, ms[1][0], ms[1][1] - ms[1][0], ms[0][2] - ms[0][1], ms[0][2],
                ms[1][2] - ms[1][1], ms[1][2], stamping, ms[0][2] / ms[1][2]);
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    HWND parent = makeParent();
    auto lr = makeCartesian(parent, "Liss_LR", "Lissajous Left/Right", true);
    auto ms = makeCartesian(parent, "Liss_SM", "Lissajous Mid/Side", true);
    auto linear = makeCartesian(parent, "Linear", "Polar Linear", false);
    auto circular = makeCircular(parent);
    pump();
    const double t0 = now();
    const MarkerPixelRules& rules = markerPixelRules();
    std::printf("pixel rules measured in %.1f ms (dots %s, lines %s)\n", now() - t0,
                rules.dots ? "direct" : "GDI+", rules.lines ? "direct" : "GDI+");
    const Chart charts[] = {{"Lissajous L/R", lr.get(), Dot, &Picture::right, &Picture::left},
                            {"Lissajous M/S", ms.get(), Dot, &Picture::side, &Picture::mid},
                            {"Polar Linear", linear.get(), Stem, &Picture::angle, &Picture::radius},
                            {"Polar Circular", circular.get(), Stem, &Picture::angle, &Picture::radius}};
    for (const Chart& c : charts)
        ShowWindow(c.graph->hwnd, SW_HIDE);
    std::printf("median of %d frames, milliseconds\n", frames);
    std::printf(
        "| chart | signal | N | background | preparation | GDI+ markers | GDI+ frame | direct markers |"
        " direct frame | stamping alone | speed-up |\n|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (int n : {1024, 8192, 32768})
        for (bool music : {false, true}) {
            const Picture picture = throughSignalPath(n, music);
            for (const Chart& c : charts)
                benchChart(c, picture, music ? "music-like" : "wide", frames);
        }
    DestroyWindow(parent);
    return 0;
}
