/*
 * Turns raw samples into pictures on the UI thread. Both ways of adding widen the floats to double
 * in small chunks and push them through one SignalPath, and draw later takes the latest picture
 * from that same path. The settings act on the path directly and skip values that change nothing,
 * so follow can pass all three at once.
 */
#include "lv2/ui/SampleIntake.h"

#include "effect/dsp/ChartPicture.h"
#include "effect/settings/SettingsRules.h"

SampleIntake::SampleIntake() {
    signal.inverseFullScale = 1.0; // the samples come at full scale 1
    allocateBuffers(signal);
}

SampleIntake::~SampleIntake() {
    releaseBuffers(signal);
}

// The collection of the module's audio side, in chunks of the UI's own buffers.
template <class Sample> void SampleIntake::collect(int n, Sample sample) {
    // For n = 600 the chunks are 256, 256 and 88 frames; an n of zero or less runs none.
    for (int from = 0; from < n; from += chunkFrames) {
        const int count = n - from < chunkFrames ? n - from : chunkFrames;
        for (int i = 0; i < count; ++i)
            sample(from + i, chunkLeft[i], chunkRight[i]);
        double* l = chunkLeft;
        double* r = chunkRight;
        double** inputs[2] = {&l, &r};
        processHostBlock(signal, inputs, nullptr, count);
    }
}

void SampleIntake::add(const float* left, const float* right, int n) {
    collect(n, [&](int i, double& l, double& r) {
        // A null channel is collected as silence.
        l = left ? left[i] : 0.0;
        r = right ? right[i] : 0.0;
    });
}

void SampleIntake::addInterleaved(const float* frames, int n) {
    collect(n, [&](int i, double& l, double& r) {
        l = frames[2 * i];
        r = frames[2 * i + 1];
    });
}

void SampleIntake::setSampleCount(int n) {
    // An equal count must not reallocate, or a change of smoothing through follow would throw away
    // the samples being collected.
    if (!acceptSampleCount(n) || (n == signal.sampleCount && signal.bufferLength == n)) return;
    signal.sampleCount = n;
    allocateBuffers(signal);
}

void SampleIntake::setNormalize(bool on) {
    ::setNormalize(signal, on ? 1 : 0);
}

void SampleIntake::setSmoothing(double s) {
    if (!acceptSmoothing(s)) return;
    const double clamped = clampSmoothing(s);
    if (clamped == signal.smoothing.load()) return;
    ::setSmoothing(signal, clamped);
    if (clamped == 0.0) clearSmoothingHistory(signal); // smoothing restarts from silence
}

bool SampleIntake::draw(ChartType chart, ChartView& view, bool always) {
    // Asked before `always` is looked at, so a forced redraw takes up a newer picture too.
    const bool fresh = showLatestPicture(signal, pictureStageFor(chart));
    if (!fresh && !always) return false;
    const ChartPicture p = chartPicture(signal, chart);
    view.draw(p.x, p.y, p.count);
    return true;
}

void SampleIntake::follow(int sampleCount, bool normalize, double smoothing) {
    setSampleCount(sampleCount);
    setNormalize(normalize);
    setSmoothing(smoothing);
}
