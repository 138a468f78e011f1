#include "effect/dsp/SignalPath.h"

#include "effect/dsp/DenormalGuard.h"
#include "effect/dsp/PolarStep.h"
#include "effect/dsp/VectorOps.h"

#include <cstring>

namespace {

// Below this peak a picture is silence; exactly this peak is not.
constexpr double silenceThreshold = 1e-6;
constexpr double silentAngle = 1.5707963267948966; // pi/2

// The display leaves a slot only for a newer one, so the audio thread never fills a slot that is
// being read.
bool takeLatest(SignalPath& s) {
    if (!(s.latest.load(std::memory_order_acquire) & pictureFresh)) return false;
    s.showing = s.latest.exchange(s.showing, std::memory_order_acq_rel) & ~pictureFresh;
    return true;
}

void smoothedChannel(const PictureSlot& p, const double* x, const double* history, double* dst, int n) {
    if (p.smoothing > 0)
        smoothInto(x, p.historyCleared ? nullptr : history, p.smoothing, dst, n);
    else
        std::memcpy(dst, x, static_cast<std::size_t>(n) * sizeof(double));
}

// Smoothing, peak, silence and normalization: the Lissajous Left/Right picture. A silent picture
// is worked to the end at once: every point at the origin, every angle at the centre.
void workLissajous(SignalPath& s, const PictureSlot& p, int n) {
    double* const left = s.leftBuffer;
    double* const right = s.rightBuffer;
    double* const side = s.sideBuffer;
    smoothedChannel(p, p.left, p.historyLeft, left, n);
    smoothedChannel(p, p.right, p.historyRight, right, n);

    // Peak of both channels, sideBuffer as scratch.
    absoluteValue(left, side, n);
    const double leftPeak = maximum(side, n);
    absoluteValue(right, side, n);
    const double rightPeak = maximum(side, n);
    const double peak = leftPeak > rightPeak ? leftPeak : rightPeak;

    if (peak < silenceThreshold) {
        fill(0.0, left, n);
        fill(0.0, right, n);
        fill(0.0, side, n);
        fill(0.0, s.midBuffer, n);
        fill(0.0, s.radiusBuffer, n);
        fill(silentAngle, s.angleBuffer, n);
        s.shownStage = polarStage;
        return;
    }
    if (p.normalize == 1 && peak > 0) {
        const double k = 1.0 / peak;
        scaleInPlace(k, left, n);
        scaleInPlace(k, right, n);
    }
    s.shownStage = lissajousStage;
}

void workMidSide(SignalPath& s, int n) {
    difference(s.leftBuffer, s.rightBuffer, s.sideBuffer, n);
    scaleInPlace(0.5, s.sideBuffer, n);
    sum(s.rightBuffer, s.leftBuffer, s.midBuffer, n);
    scaleInPlace(0.5, s.midBuffer, n);
    s.shownStage = midSideStage;
}

void workPolar(SignalPath& s, int n) {
    polarFromMidSide(s.midBuffer, s.sideBuffer, s.angleBuffer, s.radiusBuffer, n);
    s.shownStage = polarStage;
}

} // namespace

bool showLatestPicture(SignalPath& s, PictureStage stage) {
    const int n = s.bufferLength;
    if (n < 1 || !s.leftBuffer) return false;
    const bool fresh = takeLatest(s);
    const PictureSlot& p = s.slots[s.showing];
    if (fresh) {
        s.shownNumber = p.number;
        s.shownStage = noStage;
    }
    if (s.shownNumber == 0) return false;
    DenormalGuard denormalGuard; // the audio thread's arithmetic, bit for bit
    if (s.shownStage < lissajousStage && stage >= lissajousStage) workLissajous(s, p, n);
    if (s.shownStage < midSideStage && stage >= midSideStage) workMidSide(s, n);
    if (s.shownStage < polarStage && stage >= polarStage) workPolar(s, n);
    return fresh;
}
