// The quality checks on any rate, block sizes and samples (non-finite ones too): every module
// cuts the same windows, numbered from 0 at the report's frames, and every figure stays finite
// and in its range.
#include "FuzzInput.h"
#include "scopehost/report/BandCorrelation.h"
#include "scopehost/report/ChannelDelay.h"
#include "scopehost/report/InputFlags.h"
#include "scopehost/report/MonoLoudness.h"

#include <cmath>
#include <vector>

// Drives the loudness, channel delay, band correlation and input sum code with the same generated
// stereo blocks, then aborts on the first broken rule. The input bytes pick one sample rate, then
// a length, a signal kind and samples for each block. Each module adds its windows to its own list
// during feeding and once more at finish, and only then are the lists compared. The windows are
// also added up again into a span and a delay curve, whose totals are checked last.
#define CHECK(condition)                                                                                     \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #condition, __LINE__);                      \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace {

// NaN and infinities fail whatever the bounds are; both ends count as inside.
bool inRange(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// Indexes must rise strictly from 0 or more, but gaps are allowed. Each start is worked out from
// the index rather than from the window before, so rounding does not build up: at 1001 Hz window 3
// starts at floor(300.3) = 300.
template <typename W> void checkCut(const std::vector<W>& windows, double rate) {
    for (size_t k = 0; k < windows.size(); ++k) {
        CHECK(windows[k].index >= (k == 0 ? 0 : windows[k - 1].index + 1));
        CHECK(windows[k].startFrame == static_cast<int64_t>(std::floor(windows[k].index * rate / 10.0)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const double rate = 1000 + in.u16() % 95001; // 1 kHz to 96 kHz
    MonoLoudness loudness(rate);
    ChannelDelay delay(rate);
    BandCorrelation bands(rate);
    InputSums sums;
    std::vector<LoudnessWindow> lw;
    std::vector<DelayWindow> dw;
    std::vector<BandWindow> bw;
    int64_t frames = 0;
    // The limit is tested before a block is added, so the last block may carry the total past
    // 200000, to 219999 at most.
    while (!in.empty() && frames < 200000) {
        const size_t n = 1 + in.u16() % 20000;
        const int kind = in.u8() % 4;
        std::vector<double> left(n), right(n);
        for (size_t i = 0; i < n; ++i) {
            // Mostly a few sample values repeated, so that short inputs make long signals.
            if (kind == 0 || i < 8) {
                left[i] = in.f32();
                right[i] = in.f32();
            } else {
                left[i] = left[i % 8] * (kind == 1 ? 1.0 : std::sin(0.001 * static_cast<double>(i)));
                // Kind 3 makes the right channel a copy of the left 20 frames late, so right[25]
                // is left[5]; up to frame 20 it holds left[0].
                right[i] = kind == 3 ? left[i > 20 ? i - 20 : 0] : right[i % 8];
            }
        }
        loudness.feed(left.data(), right.data(), n, lw);
        delay.feed(left.data(), right.data(), n, dw);
        bands.feed(left.data(), right.data(), n, bw);
        addInputFrames(sums, left.data(), right.data(), n);
        frames += static_cast<int64_t>(n);
    }
    loudness.finish(lw);
    delay.finish(dw);
    bands.finish(bw);
    // Must come before the loop below, which uses one index for all three lists.
    CHECK(lw.size() == dw.size() && dw.size() == bw.size());
    checkCut(lw, rate);
    checkCut(dw, rate);
    checkCut(bw, rate);
    LoudnessSpan span;
    DelayCurve curve;
    for (size_t k = 0; k < lw.size(); ++k) {
        CHECK(dw[k].index == lw[k].index && bw[k].index == lw[k].index);
        const LoudnessWindow& l = lw[k];
        for (double v : {l.momentaryLufs, l.momentaryFoldLufs, l.shortTermLufs, l.shortTermFoldLufs})
            CHECK(inRange(v, loudnessFloorLufs, 1e6));
        // The fold's K-weighted sum never exceeds the pair's within one block.
        if (l.hasMomentaryDifference) CHECK(inRange(l.momentaryDifferenceLu, loudnessFloorLufs, 1e-6));
        span.add(l);
        const DelayEstimate& e = dw[k].estimate;
        // Half a frame is allowed beyond the longest lag on either side.
        CHECK(inRange(e.bestLagFrames, -delay.maxLag() - 0.5, delay.maxLag() + 0.5));
        CHECK(inRange(e.bestCorrelation, -1, 1) && inRange(e.correlationAtZero, -1, 1));
        if (e.found) CHECK(e.bestCorrelation >= delayMinCorrelation && !delayText(e).empty());
        curve.add(dw[k].curve);
        for (int b = 0; b < bandCount; ++b)
            if (bw[k].hasCorrelation[b]) CHECK(inRange(bw[k].correlation[b], -1, 1));
    }
    // One result comes from the module itself, the other from the windows added to the span; each
    // is held to the ranges, not to the other.
    const IntegratedLoudness whole = loudness.whole(), part = span.integrated();
    for (const IntegratedLoudness& i : {whole, part}) {
        CHECK(inRange(i.lufs, loudnessFloorLufs, 1e6) && inRange(i.foldLufs, loudnessFloorLufs, 1e6));
        // Each gated on its own blocks, the fold may pass fewer, louder ones: up to the relative gate.
        if (i.hasDifference) CHECK(inRange(i.differenceLu, loudnessFloorLufs, 10.01));
    }
    // Every frame fed must be counted once over all the windows, the last partial block included.
    if (!dw.empty()) CHECK(curve.frames == frames);
    const InputFlags flags = inputFlags(sums, 2);
    CHECK(std::isfinite(flags.dcLeft) && std::isfinite(flags.dcRight));
    return 0;
}
