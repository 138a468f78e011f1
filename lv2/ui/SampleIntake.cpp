#include "lv2/ui/SampleIntake.h"

#include "effect/settings/SettingsRules.h"

SampleIntake::SampleIntake() {
    signal.inverseFullScale = 1.0; // the samples come at full scale 1
    allocateBuffers(signal);
}

SampleIntake::~SampleIntake() {
    releaseBuffers(signal);
}

void SampleIntake::add(const float* left, const float* right, int n) {
    constexpr int chunk = static_cast<int>(sizeof chunkLeft / sizeof chunkLeft[0]);
    for (int from = 0; from < n; from += chunk) {
        const int count = n - from < chunk ? n - from : chunk;
        for (int i = 0; i < count; ++i) {
            chunkLeft[i] = left ? left[from + i] : 0.0;
            chunkRight[i] = right ? right[from + i] : 0.0;
        }
        double* l = chunkLeft;
        double* r = chunkRight;
        double** inputs[2] = {&l, &r};
        processHostBlock(signal, inputs, nullptr, count);
    }
}

void SampleIntake::setSampleCount(int n) {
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

const SignalPath* SampleIntake::show(PictureStage stage) {
    if (!signal.leftBuffer) return nullptr;
    showLatestPicture(signal, stage);
    return &signal;
}

void SampleIntake::follow(int sampleCount, bool normalize, double smoothing) {
    setSampleCount(sampleCount);
    setNormalize(normalize);
    setSmoothing(smoothing);
}
