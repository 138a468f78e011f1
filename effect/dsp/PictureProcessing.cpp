#include "effect/dsp/SignalPath.h"

#include "effect/dsp/PolarStep.h"
#include "effect/dsp/VectorOps.h"

#include <cstring>
#include <limits>
#include <utility>

namespace {

// Below this peak a picture is silence; exactly this peak is not.
constexpr double silenceThreshold = 1e-6;
constexpr double silentAngle = 1.5707963267948966; // pi/2
// A mid or side this small may be flushed to zero on one side of the normalization and not on
// the other; such a pair takes its angle after the normalization, as the plain order would.
constexpr double tinyMidSide = 1e-290;

} // namespace

// Per sample, what processBlock's steps 1, 2 and 6 do for the whole picture: the one-pole filter
// across pictures, x = (1 - s) x + s prev, into the work buffers; the peak; and the angle, which
// the normalization (a positive factor for mid and side alike) leaves as it is.
void advancePicture(SignalPath& s, int end) {
    if (s.advancedCount < 0 || s.advancedCount > end) s.advancedCount = 0;
    if (s.advancedCount == 0) s.picturePeak = -std::numeric_limits<double>::infinity();
    const double smoothing = s.smoothing, keep = 1.0 - smoothing;
    double peak = s.picturePeak;
    for (int i = s.advancedCount; i < end; ++i) {
        double l = s.leftBuffer[i], r = s.rightBuffer[i];
        if (smoothing > 0) {
            l = s.prevLeft[i] * smoothing + l * keep;
            r = s.prevRight[i] * smoothing + r * keep;
            s.workLeft[i] = l;
            s.workRight[i] = r;
        }
        const double al = std::fabs(l), ar = std::fabs(r); // NaN is passed over, as by maximum
        peak = al > peak ? al : peak;
        peak = ar > peak ? ar : peak;
        s.workAngle[i] = polarAngle((r + l) * 0.5, (r - l) * 0.5);
    }
    s.picturePeak = peak;
    s.advancedCount = end;
}

void completePicture(SignalPath& s) {
    const int n = s.bufferLength;
    double* const left = s.leftBuffer;
    double* const right = s.rightBuffer;
    double* const side = s.sideBuffer;
    double* const mid = s.midBuffer;
    double* const radius = s.radiusBuffer;
    const double peak = s.picturePeak;
    s.advancedCount = 0;

    // 1. Smoothing: the smoothed picture becomes the history, which keeps the values before
    // normalization.
    const double* smoothedLeft = left;
    const double* smoothedRight = right;
    if (s.smoothing > 0) {
        std::swap(s.prevLeft, s.workLeft);
        std::swap(s.prevRight, s.workRight);
        smoothedLeft = s.prevLeft;
        smoothedRight = s.prevRight;
    }
    std::swap(s.angleBuffer, s.workAngle);

    // 3. Silence: every point at the origin, every angle at the centre.
    if (peak < silenceThreshold) {
        fill(0.0, left, n);
        fill(0.0, right, n);
        fill(0.0, side, n);
        fill(0.0, mid, n);
        fill(0.0, radius, n);
        fill(silentAngle, s.angleBuffer, n);
        return;
    }

    // 4. to 6. Normalization to the peak, then side, mid and radius, in one pass over the picture:
    // it is memory, not arithmetic, that a large picture waits for. The angle is taken again
    // where mid or side is tiny after the normalization or was before it (then below
    // tinyMidSide * k now), or is not a number (an infinite peak gives k = 0).
    const bool normalizing = s.normalize == 1 && peak > 0;
    const double k = normalizing ? 1.0 / peak : 1.0;
    const double tinyNow = !normalizing ? -1.0 : k > 1.0 ? tinyMidSide * k : tinyMidSide;
    double* const angle = s.angleBuffer;
    for (int i = 0; i < n; ++i) {
        const double l = normalizing ? smoothedLeft[i] * k : smoothedLeft[i];
        const double r = normalizing ? smoothedRight[i] * k : smoothedRight[i];
        const double d = (r - l) * 0.5, m = (r + l) * 0.5;
        left[i] = l;
        right[i] = r;
        side[i] = d;
        mid[i] = m;
        radius[i] = std::sqrt(m * m + d * d);
        if (!(std::fabs(m) >= tinyNow) || !(std::fabs(d) >= tinyNow)) angle[i] = polarAngle(m, d);
    }
}

void processBlock(SignalPath& s) {
    if (s.bufferLength < 1 || !s.leftBuffer) return;
    s.advancedCount = 0;
    advancePicture(s, s.bufferLength);
    completePicture(s);
}
