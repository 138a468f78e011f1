// The effect's four graphs, set up by the effect's own configureChart, and pictures of a wide random and a
// music-like signal through its signal path: shared by the marker parity test and the frame
// benchmark. Window thread; GDI+ is started by the first graph.
#pragma once

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "effect/ChartSetup.h"
#include "effect/dsp/SignalPath.h"
#include "graph/ZRGraph2D.h"
#include "graph/math/Angles.h"

namespace effectcharts {

using Chart = ChartType;

inline int markerShapeOf(Chart chart) {
    return chartSetups[chart].markerShape;
}

inline std::unique_ptr<ZRGraph2D> makeChart(HWND parent, Chart chart, int width, int height) {
    auto g = std::make_unique<ZRGraph2D>(GetModuleHandleA(nullptr), chartSetups[chart].graphName, parent,
                                         width, height);
    paintChartBackground(*g);
    configureChart(*g, chart, chartSetups[chart].range);
    g->liveUpdate = 1;
    return g;
}

// One picture of N sample pairs (full scale 1), each chart's x and y buffers.
struct Picture {
    std::vector<double> x[4], y[4];
};

// Several pictures of generate(index, left, right) through the signal path, so that smoothing
// has a history; the last one, as the display works it.
template <class Generate> Picture throughSignalPath(int n, Generate generate) {
    SignalPath s;
    s.sampleCount = n;
    allocateBuffers(s);
    std::vector<double> left(512), right(512), outL(512), outR(512);
    double *inPtr[2] = {left.data(), right.data()}, *outPtr[2] = {outL.data(), outR.data()};
    double** inputs[2] = {&inPtr[0], &inPtr[1]};
    double** outputs[2] = {&outPtr[0], &outPtr[1]};
    int index = 0;
    for (int fed = 0; fed < 3 * n; fed += 512) {
        for (int i = 0; i < 512; ++i, ++index) {
            double l, r;
            generate(index, l, r);
            left[i] = l * 32768.0;
            right[i] = r * 32768.0;
        }
        processHostBlock(s, inputs, outputs, 512);
    }
    showLatestPicture(s, polarStage);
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

inline Picture wideRandom(int n) {
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    return throughSignalPath(n, [&](int, double& l, double& r) {
        l = u(rng);
        r = u(rng);
    });
}

// A centred bass, two mids panned apart and a little noise that differs between the sides.
inline Picture musicLike(int n) {
    std::mt19937 rng(815);
    std::normal_distribution<double> noise(0.0, 0.02);
    return throughSignalPath(n, [&](int i, double& l, double& r) {
        const double t = i / 44100.0;
        const double bass = 0.45 * std::sin(2 * pi * 55 * t);
        const double mid1 = 0.2 * std::sin(2 * pi * 440 * t + 0.3);
        const double mid2 = 0.15 * std::sin(2 * pi * 660 * t);
        l = bass + 0.8 * mid1 + 0.3 * mid2 + noise(rng);
        r = bass + 0.3 * mid1 + 0.8 * mid2 + noise(rng);
    });
}

} // namespace effectcharts
