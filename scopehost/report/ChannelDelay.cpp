#include "scopehost/report/ChannelDelay.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graph/math/Angles.h"

namespace {

inline float finiteOrZero(double v) {
    return std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f;
}

// finiteOrZero of each, two at a time where there is SSE2 (the same conversion, without a
// branch per sample).
void toFloats(const double* in, float* out, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128d limit = _mm_set1_pd(FLT_MAX), sign = _mm_set1_pd(-0.0);
    for (; i + 2 <= n; i += 2) {
        const __m128d v = _mm_loadu_pd(in + i);
        const __m128d finite = _mm_cmple_pd(_mm_andnot_pd(sign, v), limit);
        _mm_storel_pi(reinterpret_cast<__m64*>(out + i), _mm_cvtpd_ps(_mm_and_pd(v, finite)));
    }
#endif
    for (; i < n; ++i)
        out[i] = finiteOrZero(in[i]);
}

// A mean square above -100 dBFS RMS, as the report's silence rule.
const double soundMeanSquare = 1e-10;

// The smallest even size of at least `n` whose half has no prime factor above 5: kissfft's
// fast radices, at some 60 % of the next power of two for a 100 ms window at 44.1 kHz.
int fftSizeFor(int64_t n) {
    for (int64_t size = std::max<int64_t>(2, n + (n & 1));; size += 2) {
        int64_t rest = size / 2;
        for (int64_t p : {2, 5})
            while (rest % p == 0)
                rest /= p;
        if (rest == 1) return static_cast<int>(size);
    }
}

} // namespace

// kissfft in its SSE form takes four transforms at once, one in each lane of a __m128: four
// windows go through the FFTs together (one lane of a float where there is no SSE).
#ifdef USE_SIMD
const size_t fftLanes = 4;
inline float lane(const kiss_fft_scalar& v, size_t j) {
    return reinterpret_cast<const float*>(&v)[j];
}
inline void setLane(kiss_fft_scalar& v, size_t j, float x) {
    reinterpret_cast<float*>(&v)[j] = x;
}
#else
const size_t fftLanes = 1;
inline float lane(const kiss_fft_scalar& v, size_t) {
    return v;
}
inline void setLane(kiss_fft_scalar& v, size_t, float x) {
    v = x;
}
#endif

struct ChannelDelay::Fft {
    Fft(int n, double rate)
        : size(n), x(static_cast<size_t>(n)), y(static_cast<size_t>(n)),
          spectrumX(static_cast<size_t>(n / 2 + 1)), spectrumY(static_cast<size_t>(n / 2 + 1)),
          spectrumXY(static_cast<size_t>(n / 2 + 1)) {
        forward = kiss_fftr_alloc(n, 0, nullptr, nullptr);
        inverse = kiss_fftr_alloc(n, 1, nullptr, nullptr);
        // The bins of each band, from the first above DC to the last below Nyquist.
        bandStart[0] = 1;
        for (int b = 1; b < delayBandCount; ++b)
            bandStart[b] =
                std::max(bandStart[b - 1],
                         std::min(n / 2, static_cast<int>(std::ceil(delayBandEdgesHz[b - 1] * n / rate))));
        bandStart[delayBandCount] = std::max(1, n / 2);
    }
    ~Fft() {
        kiss_fftr_free(forward);
        kiss_fftr_free(inverse);
    }
    Fft(const Fft&) = delete;
    Fft& operator=(const Fft&) = delete;

    int size;
    int bandStart[delayBandCount + 1];
    kiss_fftr_cfg forward = nullptr, inverse = nullptr;
    // SSE wants 16-byte alignment, which not every target's operator new gives: the library's
    // own allocation, as for its tables.
    template <class T> struct Buffer {
        explicit Buffer(size_t n) : n(n), p(static_cast<T*>(KISS_FFT_MALLOC(n * sizeof(T)))) {
            if (p == nullptr) throw std::bad_alloc();
        }
        ~Buffer() { KISS_FFT_FREE(p); }
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        T& operator[](size_t i) { return p[i]; }
        void clear() { clearFrom(0); }
        void clearFrom(size_t i) {
            if (i < n) std::memset(static_cast<void*>(p + i), 0, (n - i) * sizeof(T));
        }
        size_t n;
        T* p;
    };
    struct Scalar { // a template argument of a vector type would lose its alignment attribute
        kiss_fft_scalar v;
    };
    struct Samples : Buffer<Scalar> {
        using Buffer<Scalar>::Buffer;
        kiss_fft_scalar& operator[](size_t i) { return p[i].v; }
        kiss_fft_scalar* values() { return &p->v; }
    };
    Samples x, y;
    Samples& out = x; // the left window's samples are spent once its spectrum is taken
    Buffer<kiss_fft_cpx> spectrumX, spectrumY, spectrumXY; // left, right, conj(left) right
};

void DelayCurve::add(const DelayCurve& more) {
    if (cross.empty()) {
        *this = more;
        return;
    }
    if (more.maxLag != maxLag) return;
    frames += more.frames;
    energyLeft += more.energyLeft;
    for (size_t k = 0; k < cross.size(); ++k) {
        cross[k] += more.cross[k];
        energyRight[k] += more.energyRight[k];
    }
}

int delayMaxLag(double sampleRate) {
    return std::max(1, static_cast<int>(std::lround(delayMaxSeconds * sampleRate)));
}

DelayEstimate estimateDelay(const DelayCurve& c, double sampleRate) {
    DelayEstimate e;
    const int lags = 2 * c.maxLag + 1;
    if (c.frames <= 0 || static_cast<int>(c.cross.size()) != lags) return e;
    const double n = static_cast<double>(c.frames);
    if (c.energyLeft / n < soundMeanSquare || c.energyRight[c.maxLag] / n < soundMeanSquare) return e;
    e.hasCorrelation = true;
    std::vector<double> r(lags, 0.0);
    for (int k = 0; k < lags; ++k) {
        const double norm = c.energyLeft * static_cast<double>(c.energyRight[k]);
        if (norm > 0) r[k] = std::max(-1.0, std::min(1.0, static_cast<double>(c.cross[k]) / std::sqrt(norm)));
    }
    int best = c.maxLag;
    for (int k = 0; k < lags; ++k)
        if (r[k] > r[best]) best = k;
    e.correlationAtZero = r[c.maxLag];
    e.bestCorrelation = r[best];
    double offset = 0;
    const bool inside = best > 0 && best < lags - 1;
    if (inside) {
        const double a = r[best - 1], b = r[best], d = r[best + 1];
        const double curve = a - 2 * b + d;
        if (curve < 0) offset = std::max(-0.5, std::min(0.5, 0.5 * (a - d) / curve));
    }
    e.bestLagFrames = best - c.maxLag + offset;
    // The highest other peak: a local maximum outside the best one's slopes.
    double rival = -1.0;
    int lo = best, hi = best;
    while (lo > 0 && r[lo - 1] <= r[lo])
        --lo;
    while (hi < lags - 1 && r[hi + 1] <= r[hi])
        ++hi;
    for (int k = 0; k < lags; ++k)
        if (k < lo || k > hi) rival = std::max(rival, r[k]);
    e.found = inside && best != c.maxLag && e.bestCorrelation >= delayMinCorrelation &&
              e.bestCorrelation - e.correlationAtZero >= delayMinGain &&
              e.bestCorrelation - rival >= delayMinMargin;
    if (e.found) e.milliseconds = 1000.0 * e.bestLagFrames / sampleRate;
    return e;
}

double delayBandAgreement(double along, double across, double energyLeft, double energyRight, double gain) {
    const double level = std::max(gain * energyLeft, energyRight / gain);
    return gain > 0 && level > 0 ? (along - std::fabs(across)) / level : 0.0;
}

void ChannelDelay::checkBands(DelayEstimate& e, const DelayCurve& c, size_t j) const {
    const Fft& f = *fft_;
    const int best = static_cast<int>(std::lround(e.bestLagFrames)) + c.maxLag;
    const double energyRight = c.energyRight[static_cast<size_t>(std::max(0, std::min(2 * c.maxLag, best)))];
    if (c.energyLeft <= 0 || energyRight <= 0) return;
    const double gain = std::sqrt(energyRight / c.energyLeft);
    // Each band's cross sum at the refined lag, from the cross spectrum turned by the lag: the
    // part of the inverse transform that falls on the band's bins, at a position between frames,
    // and the part a quarter turn from it. Its energies by Parseval, the right one over its span.
    const double position = e.bestLagFrames + c.maxLag;
    const double step = 2 * pi * position / f.size;
    const std::complex<double> turn(std::cos(step), std::sin(step));
    std::complex<double> at = std::polar(1.0, step * f.bandStart[0]);
    double along[delayBandCount], across[delayBandCount], left[delayBandCount], right[delayBandCount];
    double spanRight = 0;
    for (int b = 0; b < delayBandCount; ++b) {
        double sa = 0, sq = 0, el = 0, er = 0;
        for (int k = f.bandStart[b]; k < f.bandStart[b + 1]; ++k) {
            const kiss_fft_cpx &s = f.spectrumXY.p[k], &x = f.spectrumX.p[k], &y = f.spectrumY.p[k];
            const double re = lane(s.r, j), im = lane(s.i, j);
            sa += re * at.real() - im * at.imag();
            sq += re * at.imag() + im * at.real();
            const double xr = lane(x.r, j), xi = lane(x.i, j), yr = lane(y.r, j), yi = lane(y.i, j);
            el += xr * xr + xi * xi;
            er += yr * yr + yi * yi;
            at *= turn;
        }
        const double scale = 2.0 / f.size;
        along[b] = sa * scale;
        across[b] = sq * scale;
        left[b] = el * scale;
        right[b] = er * scale;
        spanRight += right[b];
    }
    if (spanRight <= 0) return;
    e.bandsChecked = true;
    e.weakestBandAgreement = 1;
    for (int b = 0; b < delayBandCount; ++b) {
        // The right band's energy at the lag: its share of the right span's, of the lag's frames.
        const double bandRight = right[b] / spanRight * energyRight;
        if (std::max(left[b] / c.energyLeft, bandRight / energyRight) < delayMinBandShare) continue;
        e.weakestBandAgreement = std::min(e.weakestBandAgreement,
                                          delayBandAgreement(along[b], across[b], left[b], bandRight, gain));
    }
    if (e.weakestBandAgreement < delayMinBandAgreement) {
        e.found = false;
        e.milliseconds = 0;
    }
}

std::string delayText(const DelayEstimate& e) {
    if (!e.found) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2f ms late", e.milliseconds > 0 ? "right" : "left",
                  std::fabs(e.milliseconds));
    return text;
}

ChannelDelay::ChannelDelay(double sampleRate, int64_t firstIndex)
    : cut_(sampleRate, firstIndex), maxLag_(delayMaxLag(cut_.sampleRate())), index_(cut_.index()) {
    const int64_t longest = static_cast<int64_t>(std::ceil(cut_.sampleRate() / 10.0)) + 1;
    const int size = fftSizeFor(longest + 2 * maxLag_);
    fft_ = std::make_unique<Fft>(size, cut_.sampleRate());
    restart(firstIndex);
}

void ChannelDelay::restart(int64_t firstIndex) {
    cut_ = ReportWindowCut(cut_.sampleRate(), firstIndex);
    index_ = cut_.index();
    total_ = cut_.startFrame();
    base_ = total_ - maxLag_;
    left_.assign(static_cast<size_t>(maxLag_), 0.0f);
    right_.assign(static_cast<size_t>(maxLag_), 0.0f);
    queued_.clear();
}

ChannelDelay::~ChannelDelay() = default;

void ChannelDelay::feed(const double* left, const double* right, size_t n, std::vector<DelayWindow>& done) {
    const size_t at = left_.size();
    left_.resize(at + n);
    right_.resize(at + n);
    toFloats(left, left_.data() + at, n);
    toFloats(right, right_.data() + at, n);
    total_ += static_cast<int64_t>(n);
    closeReady(done, false);
}

void ChannelDelay::finish(std::vector<DelayWindow>& done) {
    closeReady(done, true);
}

void ChannelDelay::closeReady(std::vector<DelayWindow>& done, bool atEnd) {
    for (;;) {
        const int64_t start = cut_.boundary(index_);
        int64_t end = cut_.boundary(index_ + 1);
        if (end <= start) {
            ++index_;
            continue;
        }
        if (atEnd) {
            if (start >= total_) break;
            end = std::min(end, total_);
            // The frames past the end read as silence.
            const size_t want = static_cast<size_t>(end + maxLag_ - base_);
            if (left_.size() < want) {
                left_.resize(want, 0.0f);
                right_.resize(want, 0.0f);
            }
        } else if (base_ + static_cast<int64_t>(left_.size()) < end + maxLag_) {
            break;
        }
        queued_.push_back({index_, start, end});
        if (queued_.size() == fftLanes) measureQueued(done);
        ++index_;
    }
    if (atEnd) measureQueued(done);
    // What no window needs any more goes once per call, not once per window: a block holds many
    // windows, and moving the rest of it down for each would cost more than the FFTs.
    const int64_t keepFrom = (queued_.empty() ? cut_.boundary(index_) : queued_.front().start) - maxLag_;
    const int64_t drop = std::min<int64_t>(keepFrom - base_, static_cast<int64_t>(left_.size()));
    if (drop > 0) {
        left_.erase(left_.begin(), left_.begin() + drop);
        right_.erase(right_.begin(), right_.begin() + drop);
        base_ += drop;
    }
}

void ChannelDelay::prepareOne(size_t j, WindowSums& s) {
    Fft& f = *fft_;
    const Queued& q = queued_[j];
    const size_t n = static_cast<size_t>(q.end - q.start), span = n + 2 * static_cast<size_t>(maxLag_);
    const float* x = left_.data() + (q.start - base_);
    const float* y = right_.data() + (q.start - maxLag_ - base_);
    double mean = 0;
    for (size_t i = 0; i < n; ++i)
        mean += x[i];
    mean /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) {
        const double v = x[i] - mean;
        setLane(f.x[i], j, static_cast<float>(v));
        s.energyLeft += v * v;
    }
    for (size_t i = 0; i < n; ++i) {
        s.sumRight += y[i];
        s.squaresRight += static_cast<double>(y[i]) * y[i];
    }
    for (size_t i = 0; i < span; ++i)
        setLane(f.y[i], j, y[i]);
}

// A full batch of windows of one length, as prepareOne lane by lane but side by side: each
// window's sums in their own order, the lanes' chains of additions overlapping.
bool ChannelDelay::prepareTogether(std::vector<WindowSums>& sums) {
    if (queued_.size() != fftLanes) return false;
    const int64_t length = queued_.front().end - queued_.front().start;
    for (const Queued& q : queued_)
        if (q.end - q.start != length) return false;
    Fft& f = *fft_;
    const size_t n = static_cast<size_t>(length), span = n + 2 * static_cast<size_t>(maxLag_);
    const float *x[fftLanes], *y[fftLanes];
    double mean[fftLanes], energyLeft[fftLanes], sumRight[fftLanes], squaresRight[fftLanes];
    for (size_t j = 0; j < fftLanes; ++j) {
        x[j] = left_.data() + (queued_[j].start - base_);
        y[j] = right_.data() + (queued_[j].start - maxLag_ - base_);
        mean[j] = energyLeft[j] = sumRight[j] = squaresRight[j] = 0;
    }
    for (size_t i = 0; i < n; ++i)
#pragma GCC unroll 4
        for (size_t j = 0; j < fftLanes; ++j)
            mean[j] += x[j][i];
    for (size_t j = 0; j < fftLanes; ++j)
        mean[j] /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i)
#pragma GCC unroll 4
        for (size_t j = 0; j < fftLanes; ++j) {
            const double v = x[j][i] - mean[j];
            setLane(f.x[i], j, static_cast<float>(v));
            energyLeft[j] += v * v;
        }
    for (size_t i = 0; i < n; ++i)
#pragma GCC unroll 4
        for (size_t j = 0; j < fftLanes; ++j) {
            const float v = y[j][i];
            setLane(f.y[i], j, v);
            sumRight[j] += v;
            squaresRight[j] += static_cast<double>(v) * v;
        }
    for (size_t i = n; i < span; ++i)
#pragma GCC unroll 4
        for (size_t j = 0; j < fftLanes; ++j)
            setLane(f.y[i], j, y[j][i]);
    f.x.clearFrom(n);
    f.y.clearFrom(span);
    for (size_t j = 0; j < fftLanes; ++j)
        sums[j] = {energyLeft[j], sumRight[j], squaresRight[j]};
    return true;
}

void ChannelDelay::measureQueued(std::vector<DelayWindow>& done) {
    if (queued_.empty()) return;
    Fft& f = *fft_;
    const int lag = maxLag_, lags = 2 * lag + 1;
    std::vector<WindowSums> sums(queued_.size());
    if (!prepareTogether(sums)) {
        f.x.clear();
        f.y.clear();
        for (size_t j = 0; j < queued_.size(); ++j)
            prepareOne(j, sums[j]);
    }

    // cross[k] = sum of x[i] * y[i + k]: the inverse of conj(X) * Y, without wrap for k <= 2 lag.
    // The spectra stay for the check of a delay found.
    kiss_fftr(f.forward, f.x.values(), f.spectrumX.p);
    kiss_fftr(f.forward, f.y.values(), f.spectrumY.p);
    for (size_t k = 0; k < f.spectrumX.n; ++k) {
        const kiss_fft_cpx a = f.spectrumX[k], b = f.spectrumY[k];
        f.spectrumXY[k].r = a.r * b.r + a.i * b.i;
        f.spectrumXY[k].i = a.r * b.i - a.i * b.r;
    }
    kiss_fftri(f.inverse, f.spectrumXY.p, f.out.values());

    const double scale = 1.0 / f.size;
    for (size_t j = 0; j < queued_.size(); ++j) {
        const Queued& q = queued_[j];
        const size_t n = static_cast<size_t>(q.end - q.start);
        const float* y = right_.data() + (q.start - lag - base_);
        DelayWindow w;
        w.index = q.index;
        w.startFrame = q.start;
        DelayCurve& c = w.curve;
        c.maxLag = lag;
        c.frames = static_cast<int64_t>(n);
        c.energyLeft = sums[j].energyLeft;
        c.cross.resize(static_cast<size_t>(lags));
        c.energyRight.resize(static_cast<size_t>(lags));
        const double frames = static_cast<double>(n);
        // The right channel's sums over each lag's frames, slid along one frame per lag.
        double sum = sums[j].sumRight, sumSquares = sums[j].squaresRight;
        for (int k = 0; k < lags; ++k) {
            const size_t a = static_cast<size_t>(k);
            c.cross[a] = static_cast<float>(lane(f.out[a], j) * scale);
            c.energyRight[a] = static_cast<float>(std::max(0.0, sumSquares - sum * sum / frames));
            if (k + 1 < lags) {
                const double in = y[a + n], out = y[a];
                sum += in - out;
                sumSquares += in * in - out * out;
            }
        }
        w.estimate = estimateDelay(c, cut_.sampleRate());
        if (w.estimate.found) checkBands(w.estimate, c, j);
        done.push_back(std::move(w));
    }
    queued_.clear();
}
