#include "effect/dsp/SignalPath.h"

#include "effect/dsp/PolarStep.h"
#include "effect/dsp/VectorOps.h"

#include <cstring>

namespace {

// Below this peak a picture is silence; exactly this peak is not.
constexpr double silenceThreshold = 1e-6;
constexpr double silentAngle = 1.5707963267948966; // pi/2

// One-pole filter across pictures, index by index: x = (1 - s) x + s prev; prev = x.
void smoothChannel(double* x, double* prev, double s, int n) {
    scaleInPlace(1.0 - s, x, n);
    scaleInPlace(s, prev, n);
    accumulate(prev, x, n);
    std::memcpy(prev, x, static_cast<std::size_t>(n) * sizeof(double));
}

} // namespace

void processBlock(SignalPath& s) {
    const int n = s.bufferLength;
    if (n < 1 || !s.leftBuffer) return;
    double* const left = s.leftBuffer;
    double* const right = s.rightBuffer;
    double* const side = s.sideBuffer;
    double* const mid = s.midBuffer;

    // 1. Smoothing; the history keeps the values before normalization.
    if (s.smoothing > 0) {
        smoothChannel(left, s.prevLeft, s.smoothing, n);
        smoothChannel(right, s.prevRight, s.smoothing, n);
    }

    // 2. Peak of both channels, sideBuffer as scratch.
    absoluteValue(left, side, n);
    const double leftPeak = maximum(side, n);
    absoluteValue(right, side, n);
    const double rightPeak = maximum(side, n);
    const double peak = leftPeak > rightPeak ? leftPeak : rightPeak;

    // 3. Silence: every point at the origin, every angle at the centre.
    if (peak < silenceThreshold) {
        fill(0.0, left, n);
        fill(0.0, right, n);
        fill(0.0, side, n);
        fill(0.0, mid, n);
        fill(0.0, s.radiusBuffer, n);
        fill(silentAngle, s.angleBuffer, n);
        return;
    }

    // 4. Normalization to the peak.
    if (s.normalize == 1 && peak > 0) {
        const double k = 1.0 / peak;
        scaleInPlace(k, left, n);
        scaleInPlace(k, right, n);
    }

    // 5. Side and mid.
    difference(left, right, side, n);
    scaleInPlace(0.5, side, n);
    sum(right, left, mid, n);
    scaleInPlace(0.5, mid, n);

    // 6. Polar.
    polarFromMidSide(mid, side, s.angleBuffer, s.radiusBuffer, n);
}
