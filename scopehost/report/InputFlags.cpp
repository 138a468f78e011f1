/*
 * Adds up a stereo signal's samples, their squares and the squares of their differences and sums,
 * then judges the input from those totals alone. Frames go in through addInputFrames, totals of
 * separate stretches join through addInputSums, and once all are in, inputFlags divides by the
 * frame count and applies the thresholds. inputFlagLines only words the result.
 */
#include "scopehost/report/InputFlags.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if !defined(__SSE2__)
// NaN fails the comparison and so becomes 0, as do the infinities and doubles beyond float's
// range; one of them let through would spoil the sums.
inline double finiteOrZero(double v) {
    return std::fabs(v) <= FLT_MAX ? v : 0.0;
}
#endif

// An amplitude of 0.001 reads -60; 0 has no logarithm and reads the lower limit, -120.
double dbOf(double amplitude) {
    return amplitude > 0 ? std::max(-120.0, std::min(120.0, 20.0 * std::log10(amplitude))) : -120.0;
}

std::string dcLine(const char* side, double mean, double db) {
    char text[96];
    std::snprintf(text, sizeof text, "DC on the %s channel: %+.2f %% of full scale (%.1f dBFS)", side,
                  100.0 * mean, db);
    return text;
}

} // namespace

void addInputSums(InputSums& into, const InputSums& more) {
    into.frames += more.frames;
    into.sumL += more.sumL;
    into.sumR += more.sumR;
    into.sumLL += more.sumLL;
    into.sumRR += more.sumRR;
    into.sumDiff2 += more.sumDiff2;
    into.sumSum2 += more.sumSum2;
}

void addInputFrames(InputSums& s, const double* left, const double* right, size_t n) {
#if defined(__SSE2__)
    // Left and right side by side, one operation for both, and the difference and the sum
    // likewise (l + -r is l - r): each sum as below.
    const __m128d limit = _mm_set1_pd(FLT_MAX), sign = _mm_set1_pd(-0.0), negateLow = _mm_set_pd(0.0, -0.0);
    __m128d sum = _mm_setzero_pd(), squares = sum, diffSum = sum;
    for (size_t i = 0; i < n; ++i) {
        const __m128d raw = _mm_set_pd(right[i], left[i]);
        // Clearing the sign bit gives the magnitude; the comparison yields all ones or all zeros
        // per lane, so the AND keeps a sample or makes it 0, NaN included.
        const __m128d v = _mm_and_pd(raw, _mm_cmple_pd(_mm_andnot_pd(sign, raw), limit));
        sum = _mm_add_pd(sum, v);
        squares = _mm_add_pd(squares, _mm_mul_pd(v, v));
        // The low lane becomes l - r and the high one l + r, so ds[0] below holds the difference's
        // squares and ds[1] the sum's.
        const __m128d d = _mm_add_pd(_mm_unpacklo_pd(v, v), _mm_xor_pd(_mm_unpackhi_pd(v, v), negateLow));
        diffSum = _mm_add_pd(diffSum, _mm_mul_pd(d, d));
    }
    alignas(16) double sums[2], sq[2], ds[2];
    _mm_store_pd(sums, sum);
    _mm_store_pd(sq, squares);
    _mm_store_pd(ds, diffSum);
    const double sl = sums[0], sr = sums[1], sll = sq[0], srr = sq[1], sd = ds[0], ss = ds[1];
#else
    double sl = 0, sr = 0, sll = 0, srr = 0, sd = 0, ss = 0;
    for (size_t i = 0; i < n; ++i) {
        const double l = finiteOrZero(left[i]), r = finiteOrZero(right[i]);
        sl += l;
        sr += r;
        sll += l * l;
        srr += r * r;
        sd += (l - r) * (l - r);
        ss += (l + r) * (l + r);
    }
#endif
    s.frames += static_cast<int64_t>(n);
    s.sumL += sl;
    s.sumR += sr;
    s.sumLL += sll;
    s.sumRR += srr;
    s.sumDiff2 += sd;
    s.sumSum2 += ss;
}

InputFlags inputFlags(const InputSums& s, int fileChannels, double dcThresholdDbfs) {
    InputFlags f;
    f.channels = fileChannels;
    f.monoSource = fileChannels == 1;
    f.droppedChannels = std::max(0, fileChannels - 2);
    if (s.frames <= 0) return f;
    const double n = static_cast<double>(s.frames);
    f.dcLeft = s.sumL / n;
    f.dcRight = s.sumR / n;
    f.dcLeftDbfs = dbOf(std::fabs(f.dcLeft));
    f.dcRightDbfs = dbOf(std::fabs(f.dcRight));
    // A zero mean reads -120 dBFS, which would pass a threshold set below that, hence the separate
    // test for 0.
    f.dcLeftFlagged = f.dcLeft != 0 && f.dcLeftDbfs > dcThresholdDbfs;
    f.dcRightFlagged = f.dcRight != 0 && f.dcRightDbfs > dcThresholdDbfs;
    if (f.monoSource) {
        // Both sides are the one channel: a flag on either says it.
        f.dcRightFlagged = false;
        return f;
    }
    // Levels about each channel's mean: DC alone is no sound.
    const double varL = std::max(0.0, s.sumLL / n - f.dcLeft * f.dcLeft);
    const double varR = std::max(0.0, s.sumRR / n - f.dcRight * f.dcRight);
    const double silent = std::pow(10.0, inputSilentDbfs / 10.0);
    // Two silent channels set neither flag: each needs the other to reach the limit.
    f.leftSilent = varL < silent && varR >= silent;
    f.rightSilent = varR < silent && varL >= silent;
    const double sum2 = s.sumSum2 / n, diff2 = s.sumDiff2 / n;
    // Equal channels x sum to 2x, four times the mean square, hence 4 * silent; a pair below that
    // level is not called dual mono. The -90 dB is a ratio of powers, 1e-9.
    f.dualMono = sum2 >= 4 * silent && (diff2 == 0 || diff2 < sum2 * std::pow(10.0, inputDualMonoDb / 10.0));
    return f;
}

std::vector<std::string> inputFlagLines(const InputFlags& f) {
    std::vector<std::string> lines;
    if (f.monoSource) lines.push_back("mono source: one channel, played on both");
    if (f.dualMono) lines.push_back("dual mono: the two channels carry the same signal");
    if (f.leftSilent) lines.push_back("the left channel is silent");
    if (f.rightSilent) lines.push_back("the right channel is silent");
    if (f.droppedChannels > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%d channel%s beyond the first two dropped (the file has %d)",
                      f.droppedChannels, f.droppedChannels == 1 ? "" : "s", f.channels);
        lines.push_back(text);
    }
    if (f.dcLeftFlagged) lines.push_back(dcLine(f.monoSource ? "one" : "left", f.dcLeft, f.dcLeftDbfs));
    if (f.dcRightFlagged) lines.push_back(dcLine("right", f.dcRight, f.dcRightDbfs));
    return lines;
}
