/*
 * Reduces a stereo stream to running sums and derives the phase measures from those sums alone, so
 * no samples are kept. feed cuts the input at step edges and addFrames gathers each piece;
 * closeStep stores a finished step, and after the tenth close merges the steps, measures them and
 * appends the window. finish belongs after the last feed, to release what is still open. Since
 * sums simply add up, measurePhase works equally on one step, a window or many windows pooled by
 * addSums.
 */
#include "scopehost/report/PhaseWindows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

double clampDb(double db) {
    return std::max(-phaseDbLimit, std::min(phaseDbLimit, db));
}

double levelDb(double amplitude) {
    return amplitude > 0 ? clampDb(20.0 * std::log10(amplitude)) : -phaseDbLimit;
}

// Non-finite samples, and any beyond the float range, count as silence, as the decoder makes
// them; the sums of squares then stay finite.
#if !defined(__SSE2__)
inline double finiteOrZero(double v) {
    // A NaN fails the comparison too, so it takes the 0 branch along with the infinities.
    return std::fabs(v) <= FLT_MAX ? v : 0.0;
}
#endif

} // namespace

void addFrames(PhaseSums& s, const double* left, const double* right, size_t n) {
#if defined(__SSE2__)
    // Left and right side by side, one operation for both: each channel's sums as below.
    const __m128d limit = _mm_set1_pd(FLT_MAX), sign = _mm_set1_pd(-0.0);
    // _mm_set_pd takes the high half first, so left sits in the low half and comes out at index 0
    // below. The peaks start from the stored ones because a maximum cannot be added afterwards;
    // the other sums start at 0 and are added at the end.
    __m128d sum = _mm_setzero_pd(), squares = sum, cross = sum, peak = _mm_set_pd(s.peakR, s.peakL);
    for (size_t i = 0; i < n; ++i) {
        const __m128d raw = _mm_set_pd(right[i], left[i]), size = _mm_andnot_pd(sign, raw);
        // The comparison yields a mask of all ones or all zeros, and a NaN yields zeros, so the
        // AND turns a rejected sample into 0 without a branch.
        const __m128d finite = _mm_cmple_pd(size, limit), v = _mm_and_pd(raw, finite);
        sum = _mm_add_pd(sum, v);
        squares = _mm_add_pd(squares, _mm_mul_pd(v, v));
        // The shuffle swaps the halves, so both hold left times right; only index 0 is read later.
        cross = _mm_add_pd(cross, _mm_mul_pd(v, _mm_shuffle_pd(v, v, 1)));
        peak = _mm_max_pd(peak, _mm_and_pd(size, finite));
    }
    alignas(16) double sums[2], sq[2], lr[2], pk[2];
    _mm_store_pd(sums, sum);
    _mm_store_pd(sq, squares);
    _mm_store_pd(lr, cross);
    _mm_store_pd(pk, peak);
    const double sl = sums[0], sr = sums[1], sll = sq[0], srr = sq[1], slr = lr[0], pl = pk[0], pr = pk[1];
#else
    double sl = 0, sr = 0, sll = 0, srr = 0, slr = 0, pl = s.peakL, pr = s.peakR;
    for (size_t i = 0; i < n; ++i) {
        const double l = finiteOrZero(left[i]), r = finiteOrZero(right[i]);
        sl += l;
        sr += r;
        sll += l * l;
        srr += r * r;
        slr += l * r;
        pl = std::max(pl, std::fabs(l));
        pr = std::max(pr, std::fabs(r));
    }
#endif
    s.frames += static_cast<int64_t>(n);
    s.sumL += sl;
    s.sumR += sr;
    s.sumLL += sll;
    s.sumRR += srr;
    s.sumLR += slr;
    s.peakL = pl;
    s.peakR = pr;
}

void addSums(PhaseSums& into, const PhaseSums& more) {
    into.frames += more.frames;
    into.sumL += more.sumL;
    into.sumR += more.sumR;
    into.sumLL += more.sumLL;
    into.sumRR += more.sumRR;
    into.sumLR += more.sumLR;
    into.peakL = std::max(into.peakL, more.peakL);
    into.peakR = std::max(into.peakR, more.peakR);
}

namespace {

// Each channel's variance about its mean, and their covariance.
struct Moments {
    double varL, varR, cov;
};

Moments momentsOf(const PhaseSums& s) {
    const double n = static_cast<double>(s.frames);
    // Every level about each channel's mean: DC is inaudible, cancels nothing and makes no width.
    const double meanL = s.sumL / n, meanR = s.sumR / n;
    // Rounding can leave the difference a hair below 0 for a nearly constant channel, and its root
    // would be NaN. The divisions need frames > 0, which both callers check first.
    return {std::max(0.0, s.sumLL / n - meanL * meanL), std::max(0.0, s.sumRR / n - meanR * meanR),
            s.sumLR / n - meanL * meanR};
}

bool silent(const Moments& m) {
    // Compares powers, 1e-10 for the 1e-5 RMS limit, which saves a square root.
    return (m.varL + m.varR) / 2 < phaseSilenceRms * phaseSilenceRms;
}

double correlationOf(const Moments& m) {
    const double flat = phaseFlatRatio * phaseFlatRatio;
    // Also guards the division below: if either variance is 0, one of the comparisons fails. With
    // varL 0.01 and varR 1e-13, the right side is under 1e-12 and the result is 0.
    if (!(m.varL > flat * m.varR && m.varR > flat * m.varL)) return 0;
    return std::max(-1.0, std::min(1.0, m.cov / std::sqrt(m.varL * m.varR)));
}

} // namespace

bool phaseCorrelation(const PhaseSums& s, double& correlation) {
    if (s.frames <= 0) return false;
    const Moments m = momentsOf(s);
    if (silent(m)) return false;
    correlation = correlationOf(m);
    return true;
}

PhaseMeasures measurePhase(const PhaseSums& s) {
    PhaseMeasures m;
    // Set before the early returns, so silence and pure DC still report their peaks, which include
    // the DC.
    m.peakLeftDbfs = levelDb(s.peakL);
    m.peakRightDbfs = levelDb(s.peakR);
    if (s.frames <= 0) return m;
    const Moments mo = momentsOf(s);
    const double varL = mo.varL, varR = mo.varR, cov = mo.cov;
    m.meanSquare = (varL + varR) / 2;
    m.levelDbfs = levelDb(std::sqrt(m.meanSquare));
    if (silent(mo)) return m;

    m.hasLevels = true;
    m.hasCorrelation = true;
    m.correlation = correlationOf(mo);
    const double rmsL = std::sqrt(varL), rmsR = std::sqrt(varR);
    // At most one RMS can be 0 here, as silence has already returned. Left 0.2 against right 0.1
    // gives +6.02 dB; a missing channel gives the limit on the other's side.
    m.balanceDb =
        rmsR > 0 ? (rmsL > 0 ? clampDb(20.0 * std::log10(rmsL / rmsR)) : -phaseDbLimit) : phaseDbLimit;
    // The powers of mid and side follow from the variances and covariance, without a second pass
    // over the samples. For R = -L with variance v, cov is -v: mid is 0 and side is v, so width
    // takes its limit and the mono loss is -120 dB.
    const double midSq = std::max(0.0, (varL + varR + 2 * cov) / 4);
    const double sideSq = std::max(0.0, (varL + varR - 2 * cov) / 4);
    // Multiplying instead of dividing keeps a mid of 0 out of the quotient.
    m.width =
        sideSq < midSq * phaseWidthLimit * phaseWidthLimit ? std::sqrt(sideSq / midSq) : phaseWidthLimit;
    // The mean of the two RMS levels, not of the powers: a panned mono source then loses 0 dB,
    // and only what cancels counts as loss.
    const double meanRms = (rmsL + rmsR) / 2;
    // Left alone at RMS 0.2 gives a mid RMS of 0.1 and a mean of 0.1, so 0 dB; equal but
    // uncorrelated channels give -3.01 dB. The cap removes a rounding excess above 0.
    m.monoLossDb = std::min(0.0, levelDb(std::sqrt(midSq) / meanRms));
    return m;
}

PhaseWindowing::PhaseWindowing(double sampleRate, int64_t firstIndex)
    : rate_(sampleRate > 0 ? sampleRate : 1.0), index_(std::max<int64_t>(0, firstIndex)) {
    step_ = index_ * phaseStepsPerWindow;
    // Frames count from the file's start, not from the first feed, so a later `firstIndex` still
    // yields file times.
    framesSeen_ = boundary(index_);
    stepEnd_ = stepBoundary(step_ + 1);
}

int64_t PhaseWindowing::boundary(int64_t index) const {
    // index * rate is exact for whole rates, so the division alone rounds: 1102.5 frames a window
    // at 11025 Hz alternate between 1102 and 1103.
    return static_cast<int64_t>(std::floor(static_cast<double>(index) * rate_ / phaseWindowsPerSecond));
}

int64_t PhaseWindowing::stepBoundary(int64_t step) const {
    // A window's own edges as every other measure cuts them.
    if (step % phaseStepsPerWindow == 0) return boundary(step / phaseStepsPerWindow);
    return static_cast<int64_t>(
        std::floor(static_cast<double>(step) * rate_ / (phaseWindowsPerSecond * phaseStepsPerWindow)));
}

void PhaseWindowing::closeStep(std::vector<PhaseWindow>& done) {
    // A step without frames takes no slot but still advances step_ below, so the window edges stay
    // in place.
    if (stepSums_.frames > 0 && window_.stepCount < phaseStepsPerWindow) {
        PhaseStep& s = window_.steps[static_cast<size_t>(window_.stepCount++)];
        // framesSeen_ must stand at the step's end here, as the start is found by counting back
        // from it.
        s.startSeconds = static_cast<double>(framesSeen_ - stepSums_.frames) / rate_;
        s.seconds = static_cast<double>(stepSums_.frames) / rate_;
        s.sums = stepSums_;
    }
    stepSums_ = PhaseSums();
    ++step_;
    stepEnd_ = stepBoundary(step_ + 1);
    if (step_ % phaseStepsPerWindow == 0) close(done);
}

void PhaseWindowing::close(std::vector<PhaseWindow>& done) {
    PhaseWindow& w = window_;
    PhaseSums sums;
    for (int k = 0; k < w.stepCount; ++k)
        addSums(sums, w.steps[static_cast<size_t>(k)].sums);
    if (sums.frames > 0) {
        w.index = index_;
        w.startFrame = boundary(index_);
        w.startSeconds = static_cast<double>(w.startFrame) / rate_;
        w.seconds = static_cast<double>(sums.frames) / rate_;
        w.sums = sums;
        w.measures = measurePhase(sums);
        // Stores a copy, as window_ is reused. Only stepCount is reset, so `steps` entries from
        // stepCount on may hold an earlier window's data and must not be read.
        done.push_back(w);
    }
    w.stepCount = 0;
    ++index_;
}

void PhaseWindowing::feed(const double* left, const double* right, size_t n, std::vector<PhaseWindow>& done) {
    while (n > 0) {
        // At 48000 Hz a step is 480 frames, so 1000 frames from a step's start are taken as 480,
        // 480 and 40. The 40 wait in stepSums_, so the windows do not depend on how the caller
        // splits the stream.
        const int64_t room = stepEnd_ - framesSeen_;
        const size_t take = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(n)));
        addFrames(stepSums_, left, right, take);
        left += take;
        right += take;
        n -= take;
        framesSeen_ += static_cast<int64_t>(take);
        // A rate below 100 Hz gives steps without frames, below 10 Hz windows; they are skipped.
        while (framesSeen_ >= stepEnd_)
            closeStep(done);
    }
}

void PhaseWindowing::finish(std::vector<PhaseWindow>& done) {
    if (stepSums_.frames > 0) {
        // The slot is free: a window closes with its tenth step, so an open one holds at most
        // nine.
        PhaseStep& s = window_.steps[static_cast<size_t>(window_.stepCount++)];
        s.startSeconds = static_cast<double>(framesSeen_ - stepSums_.frames) / rate_;
        s.seconds = static_cast<double>(stepSums_.frames) / rate_;
        s.sums = stepSums_;
        stepSums_ = PhaseSums();
    }
    const int64_t index = index_;
    close(done);
    index_ = index; // a window cut short stays the last
}
