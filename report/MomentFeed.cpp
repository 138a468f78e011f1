/*
 * Works out how much of a recording to play before a moment and runs it through the effect's
 * signal path. momentSpan gives the start and length; the caller places the source there, and
 * feedMoment then feeds it block by block.
 */
#include "report/MomentFeed.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effect/dsp/ChartPicture.h"

namespace {

const int hostBlock = 512;       // frames per process call, as a host sends them
const double minimumLead = 1.0;  // seconds fed before a moment: the smoothing forgets
const double maximumLead = 30.0; // what came before (0.6 to the 10th is 0.6 %)

// For smoothing 0.9, ln 0.6 / ln 0.9 is 4.85, so 49 pictures; at sampleCount 4096 and 48 kHz that
// is 4.18 s. At 0.6 or less ten pictures do, here 0.85 s, raised to 1. The negated test also
// catches NaN.
double leadSeconds(const SignalPath& path, double rate) {
    const double smooth = path.smoothing.load();
    if (!(smooth < 1)) return maximumLead;
    const double count = smooth > 0.6 ? std::ceil(10.0 * std::log(0.6) / std::log(smooth)) : 10.0;
    return std::clamp(count * path.sampleCount.load() / rate, minimumLead, maximumLead);
}

} // namespace

MomentSpan momentSpan(const SignalPath& path, double rate, double seconds) {
    // A moment at 0.02 s still gets one full sampleCount: 4096 frames from 0.
    const double until = std::max(seconds, path.sampleCount.load() / rate);
    MomentSpan span;
    span.from = std::max(0.0, seconds - leadSeconds(path, rate));
    span.frames = static_cast<int64_t>(std::llround((until - span.from) * rate));
    return span;
}

bool feedMoment(SignalPath& path, FrameSource& source, int64_t frames, ChartType chart, std::string& error) {
    const double fullScale = 1.0 / path.inverseFullScale;
    std::vector<double> left(hostBlock), right(hostBlock), outL(hostBlock), outR(hostBlock);
    double *in[2] = {left.data(), right.data()}, *out[2] = {outL.data(), outR.data()};
    double** inputs[2] = {&in[0], &in[1]};
    double** outputs[2] = {&out[0], &out[1]};
    for (int64_t fed = 0; fed < frames; fed += hostBlock) {
        const int n = static_cast<int>(std::min<int64_t>(frames - fed, hostBlock));
        size_t got = 0;
        // A read may return less than asked, so it repeats until the block is full or the source
        // gives nothing; the rest becomes silence.
        while (got < static_cast<size_t>(n)) {
            size_t more = 0;
            if (!source.read(left.data() + got, right.data() + got, static_cast<size_t>(n) - got, more,
                             error))
                return false;
            if (more == 0) break;
            got += more;
        }
        for (int i = 0; i < n; ++i) {
            left[i] = i < static_cast<int>(got) ? left[i] * fullScale : 0.0;
            right[i] = i < static_cast<int>(got) ? right[i] * fullScale : 0.0;
        }
        processHostBlock(path, inputs, outputs, n);
    }
    showLatestPicture(path, pictureStageFor(chart));
    return true;
}
