/*
 * Splits a stereo signal into low, mid and high bands and measures the correlation of left and
 * right in each, window by window. feed cuts its input at the window ends, filters each run and
 * adds it to the bands' sums; close turns the sums into a BandWindow and clears them, and finish,
 * called after the last feed, closes a window left part full. The filters' state carries on across
 * runs, windows and calls. The AVX route and the plain one do the same arithmetic, so a change to
 * one has to be made in the other.
 */
#include "scopehost/report/BandCorrelation.h"

#include "graph/math/Angles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#include <immintrin.h>
#endif

namespace {

// A NaN fails the comparison and becomes 0, as do infinities and anything beyond the float range.
// One such sample would otherwise stay in the filters' state and spoil every later window. The
// float limit also keeps squares well inside a double: about 3.4e38 squared is 1.2e77.
inline double finiteOrZero(double v) {
    return std::fabs(v) <= FLT_MAX ? v : 0.0;
}

// An edge has to lie below this share of the sample rate, a little short of the half where the
// spectrum ends: at 8000 Hz, below 3600 Hz.
const double maxEdgeShare = 0.45;

// Second-order section by the bilinear transform, divided through by a0. With the edge at a
// quarter of the rate, cosw is 0, alpha 0.7071 and a0 1.7071, so the low pass gets b0 = b2 =
// 0.2929, b1 = 0.5858, a1 = 0 and a2 = 0.1716; the b sum, 1.1716, equals 1 + a1 + a2, which is a
// gain of 1 at 0 Hz.
BiquadCoefficients butterworth(double edgeHz, double rate, bool high) {
    const double w = 2 * pi * edgeHz / rate;
    const double cosw = std::cos(w), alpha = std::sin(w) / (2 * std::sqrt(0.5)); // Q = 1 / sqrt(2)
    const double a0 = 1 + alpha;
    BiquadCoefficients c;
    if (high) {
        c.b0 = (1 + cosw) / 2 / a0;
        c.b1 = -(1 + cosw) / a0;
    } else {
        c.b0 = (1 - cosw) / 2 / a0;
        c.b1 = (1 - cosw) / a0;
    }
    c.b2 = c.b0;
    c.a1 = -2 * cosw / a0;
    c.a2 = (1 - alpha) / a0;
    return c;
}

// Left and right side by side: both channels take the same filters, so one SSE2 operation does
// the sample of each (plain doubles where SSE2 is missing; the figures are the same).
#if defined(__SSE2__)
struct Pair {
    __m128d v;
};
inline Pair pairOf(double l, double r) {
    // _mm_set_pd takes the upper lane first, so left lands in the lower lane, where left, load and
    // store expect it.
    return {_mm_set_pd(r, l)};
}
inline Pair splat(double a) {
    return {_mm_set1_pd(a)};
}
inline Pair load(const double* p) {
    return {_mm_loadu_pd(p)};
}
inline void store(double* p, Pair a) {
    _mm_storeu_pd(p, a.v);
}
inline Pair operator+(Pair a, Pair b) {
    return {_mm_add_pd(a.v, b.v)};
}
inline Pair operator-(Pair a, Pair b) {
    return {_mm_sub_pd(a.v, b.v)};
}
inline Pair operator*(Pair a, Pair b) {
    return {_mm_mul_pd(a.v, b.v)};
}
inline Pair swapped(Pair a) {
    return {_mm_shuffle_pd(a.v, a.v, 1)};
}
inline double left(Pair a) {
    return _mm_cvtsd_f64(a.v);
}
inline double right(Pair a) {
    return _mm_cvtsd_f64(_mm_unpackhi_pd(a.v, a.v));
}
#else
struct Pair {
    double l, r;
};
inline Pair pairOf(double l, double r) {
    return {l, r};
}
inline Pair splat(double a) {
    return {a, a};
}
inline Pair load(const double* p) {
    return {p[0], p[1]};
}
inline void store(double* p, Pair a) {
    p[0] = a.l;
    p[1] = a.r;
}
inline Pair operator+(Pair a, Pair b) {
    return {a.l + b.l, a.r + b.r};
}
inline Pair operator-(Pair a, Pair b) {
    return {a.l - b.l, a.r - b.r};
}
inline Pair operator*(Pair a, Pair b) {
    return {a.l * b.l, a.r * b.r};
}
inline Pair swapped(Pair a) {
    return {a.r, a.l};
}
inline double left(Pair a) {
    return a.l;
}
inline double right(Pair a) {
    return a.r;
}
#endif

// A crossover filter's coefficients and state, held in registers over a run of samples. Every
// Butterworth section has b2 = b0: one product serves both.
struct Filter {
    Pair b0, b1, a1, a2;
    Pair z[2][2]; // [section][state]
    // The last index of s is the channel, so each load fetches left and right of one state
    // together.
    Filter(const BiquadCoefficients& c, const double (&s)[2][2][2])
        : b0(splat(c.b0)), b1(splat(c.b1)), a1(splat(c.a1)), a2(splat(c.a2)) {
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                z[k][j] = load(s[k][j]);
    }
    // Has to follow the last step of a run: the filter works on its own copy, and without this the
    // next run would start from stale state.
    void keep(double (&s)[2][2][2]) const {
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                store(s[k][j], z[k][j]);
    }
    Pair step(Pair x) {
        // The same section runs twice, the second on the first one's output, which makes a
        // fourth-order slope and 6 dB of loss at the edge.
        for (int k = 0; k < 2; ++k) {
            const Pair b0x = b0 * x, y = b0x + z[k][0];
            // Takes the old z[k][1], so it must come before the line that replaces it.
            z[k][0] = b1 * x - a1 * y + z[k][1];
            z[k][1] = b0x - a2 * y;
            x = y;
        }
        return x;
    }
};

// One band's sums over a run of samples, both channels at once. Its peaks are not taken: only its
// correlation is reported.
struct PairSums {
    Pair sum = splat(0), squares = splat(0), cross = splat(0);
    void add(Pair v) {
        sum = sum + v;
        squares = squares + v * v;
        // Both lanes get left times right, and into reads just one. A sample of 2 and 3 adds 2 and
        // 3 to sum, 4 and 9 to squares, 6 and 6 to cross.
        cross = cross + v * swapped(v);
    }
    void into(PhaseSums& s, size_t frames) const {
        s.frames += static_cast<int64_t>(frames);
        s.sumL += left(sum);
        s.sumR += right(sum);
        s.sumLL += left(squares);
        s.sumRR += right(squares);
        s.sumLR += left(cross);
    }
};

// Where the processor has AVX, the two filters that take the input (low pass and high pass) run
// side by side in one 256-bit register, and so do the two that split the rest: half the
// operations, each lane's the same as above (no fused multiply-add), so the same figures. The
// 32-bit Windows build keeps to SSE2.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define LUMI_BAND_AVX 1
// Lets these functions alone use AVX instructions while the rest is built for any x86-64
// processor; they may run only after wideFilters has said yes.
#define LUMI_AVX __attribute__((target("avx")))
struct Quad { // [left, right] of filter A, then of filter B
    __m256d v;
};
LUMI_AVX inline Quad quadOf(Pair a, Pair b) {
    return {_mm256_insertf128_pd(_mm256_castpd128_pd256(a.v), b.v, 1)};
}
LUMI_AVX inline Quad quadSplat(double a, double b) {
    return {_mm256_set_pd(b, b, a, a)};
}
LUMI_AVX inline Pair lowerOf(Quad a) {
    return {_mm256_castpd256_pd128(a.v)};
}
LUMI_AVX inline Pair upperOf(Quad a) {
    return {_mm256_extractf128_pd(a.v, 1)};
}
LUMI_AVX inline Quad operator+(Quad a, Quad b) {
    return {_mm256_add_pd(a.v, b.v)};
}
LUMI_AVX inline Quad operator-(Quad a, Quad b) {
    return {_mm256_sub_pd(a.v, b.v)};
}
LUMI_AVX inline Quad operator*(Quad a, Quad b) {
    return {_mm256_mul_pd(a.v, b.v)};
}

// Two crossover filters of the same input, each as Filter.
struct FilterPair {
    Quad b0, b1, a1, a2;
    Quad z[2][2];
    // Filter a takes the lower half and b the upper; keep has to write them back in that order.
    LUMI_AVX FilterPair(const BiquadCoefficients& a, const double (&sa)[2][2][2], const BiquadCoefficients& b,
                        const double (&sb)[2][2][2])
        : b0(quadSplat(a.b0, b.b0)), b1(quadSplat(a.b1, b.b1)), a1(quadSplat(a.a1, b.a1)),
          a2(quadSplat(a.a2, b.a2)) {
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                z[k][j] = quadOf(load(sa[k][j]), load(sb[k][j]));
    }
    LUMI_AVX void keep(double (&sa)[2][2][2], double (&sb)[2][2][2]) const {
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j) {
                store(sa[k][j], lowerOf(z[k][j]));
                store(sb[k][j], upperOf(z[k][j]));
            }
    }
    LUMI_AVX Quad step(Quad x) {
        for (int k = 0; k < 2; ++k) {
            const Quad b0x = b0 * x, y = b0x + z[k][0];
            z[k][0] = b1 * x - a1 * y + z[k][1];
            z[k][1] = b0x - a2 * y;
            x = y;
        }
        return x;
    }
};

struct QuadSums {
    Quad sum, squares, cross;
    LUMI_AVX QuadSums() : sum(quadSplat(0, 0)), squares(sum), cross(sum) {}
    LUMI_AVX void add(Quad v) {
        sum = sum + v;
        squares = squares + v * v;
        cross = cross + v * Quad{_mm256_permute_pd(v.v, 5)}; // left and right swapped in each half
    }
    LUMI_AVX PairSums lower() const { return {lowerOf(sum), lowerOf(squares), lowerOf(cross)}; }
    LUMI_AVX PairSums upper() const { return {upperOf(sum), upperOf(squares), upperOf(cross)}; }
};

// One run of samples through all four filters, into the three bands' sums.
LUMI_AVX void splitWide(const double* left, const double* right, size_t n, BandFilters& f, PairSums& low,
                        PairSums& mid, PairSums& high) {
    FilterPair input(f.lowPass.c, f.lowPass.s, f.highPass.c, f.highPass.s),
        rest(f.midLowPass.c, f.midLowPass.s, f.midHighPass.c, f.midHighPass.s);
    QuadSums lowRest, midHigh;
    for (size_t i = 0; i < n; ++i) {
        const Pair x = pairOf(finiteOrZero(left[i]), finiteOrZero(right[i]));
        const Quad a = input.step(quadOf(x, x));
        // The lower half is the low band. The upper half, the high-passed rest, is summed too but
        // not read from here.
        lowRest.add(a);
        // 0x11 picks the upper half twice, so both filters of the second pair get the high-passed
        // rest.
        midHigh.add(rest.step(Quad{_mm256_permute2f128_pd(a.v, a.v, 0x11)}));
    }
    input.keep(f.lowPass.s, f.highPass.s);
    rest.keep(f.midLowPass.s, f.midHighPass.s);
    low = lowRest.lower();
    mid = midHigh.lower();
    high = midHigh.upper();
}
#endif

bool wideFilters() {
#ifdef LUMI_BAND_AVX
    // The processor is asked once, on the first call.
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
#else
    return false;
#endif
}

} // namespace

const char* bandName(int band) {
    static const char* const names[bandCount] = {"low", "mid", "high"};
    return band >= 0 && band < bandCount ? names[band] : "";
}

bool bandAvailable(int band, double rate) {
    // Without a usable upper edge the mid band still counts, as everything above the lower edge;
    // the high band needs both edges, and with no lower edge there is no band at all.
    const bool lowEdge = bandLowEdgeHz < maxEdgeShare * rate, highEdge = bandHighEdgeHz < maxEdgeShare * rate;
    switch (band) {
    case bandLow:
        return lowEdge;
    case bandMid:
        return lowEdge;
    case bandHigh:
        return lowEdge && highEdge;
    default:
        return false;
    }
}

BiquadCoefficients butterworthLowPass(double edgeHz, double rate) {
    return butterworth(edgeHz, rate, false);
}

BiquadCoefficients butterworthHighPass(double edgeHz, double rate) {
    return butterworth(edgeHz, rate, true);
}

BandCorrelation::BandCorrelation(double sampleRate, int64_t firstIndex) : cut_(sampleRate, firstIndex) {
    const double rate = cut_.sampleRate();
    for (int b = 0; b < bandCount; ++b)
        available_[b] = bandAvailable(b, rate);
    filters_.lowPass.c = butterworthLowPass(bandLowEdgeHz, rate);
    filters_.highPass.c = butterworthHighPass(bandLowEdgeHz, rate);
    filters_.midLowPass.c = butterworthLowPass(bandHighEdgeHz, rate);
    filters_.midHighPass.c = butterworthHighPass(bandHighEdgeHz, rate);
    wide_ = wideFilters();
}

void BandCorrelation::feed(const double* left, const double* right, size_t n, std::vector<BandWindow>& done) {
    // False when the upper edge is too near half the rate: mid then takes the whole rest and the
    // second pair of filters is not stepped. splitWide always runs all four, so it is used only
    // when this is true.
    const bool split = available_[bandHigh];
    while (n > 0) {
        // A run stays within one window, so its sums can be added to that window whole.
        const size_t take = cut_.room(n);
        PairSums low, mid, high;
#ifdef LUMI_BAND_AVX
        if (split && wide_) {
            splitWide(left, right, take, filters_, low, mid, high);
        } else
#endif
        {
            Filter lowPass(filters_.lowPass.c, filters_.lowPass.s),
                highPass(filters_.highPass.c, filters_.highPass.s),
                midLowPass(filters_.midLowPass.c, filters_.midLowPass.s),
                midHighPass(filters_.midHighPass.c, filters_.midHighPass.s);
            for (size_t i = 0; i < take; ++i) {
                const Pair x = pairOf(finiteOrZero(left[i]), finiteOrZero(right[i]));
                low.add(lowPass.step(x));
                const Pair rest = highPass.step(x);
                if (split) {
                    mid.add(midLowPass.step(rest));
                    high.add(midHighPass.step(rest));
                } else {
                    mid.add(rest);
                }
            }
            lowPass.keep(filters_.lowPass.s);
            highPass.keep(filters_.highPass.s);
            midLowPass.keep(filters_.midLowPass.s);
            midHighPass.keep(filters_.midHighPass.s);
        }
        low.into(sums_[bandLow], take);
        mid.into(sums_[bandMid], take);
        // Without the split this adds zeros, though the frames still count.
        high.into(sums_[bandHigh], take);
        left += take;
        right += take;
        n -= take;
        if (cut_.take(take)) {
            // close reads the index and start frame of the current window, so it comes before
            // next.
            close(done);
            cut_.next();
        }
    }
}

void BandCorrelation::finish(std::vector<BandWindow>& done) {
    // A window without frames is not reported, so input that ends exactly on a window's end gives
    // no empty extra one.
    if (cut_.framesIn() > 0) close(done);
}

void BandCorrelation::close(std::vector<BandWindow>& done) {
    BandWindow w;
    w.index = cut_.index();
    w.startFrame = cut_.startFrame();
    for (int b = 0; b < bandCount; ++b) {
        // The sums go out even for an unavailable band; its correlation fields then keep the
        // defaults of BandWindow.
        w.sums[b] = sums_[b];
        if (available_[b]) {
            const PhaseMeasures m = measurePhase(sums_[b]);
            w.hasCorrelation[b] = m.hasCorrelation;
            w.correlation[b] = m.correlation;
        }
        sums_[b] = PhaseSums();
    }
    done.push_back(w);
}
