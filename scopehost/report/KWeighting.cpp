/*
 * Builds one fourth-order recursive filter from two second-order ones and runs it over two
 * channels together, adding up the squares of the output. The constructor computes the
 * coefficients for one sample rate and clears the state; run carries that state from call to call,
 * so a signal may come in several blocks, and reset starts a new signal.
 */
#include "scopehost/report/KWeighting.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

KWeightingPair::KWeightingPair(double sampleRate) {
    // libebur128's high shelf and high-pass, multiplied into one filter of the 4th order.
    const double pi = 3.14159265358979323846;
    double f0 = 1681.974450955533, G = 3.999843853973347, Q = 0.7071752369554196;
    // The tangent prewarps the corner frequency for the bilinear transform, which would otherwise
    // shift it by an amount that depends on the sample rate.
    double K = std::tan(pi * f0 / sampleRate);
    const double Vh = std::pow(10.0, G / 20.0), Vb = std::pow(Vh, 0.4996667741545416);
    const double a0 = 1.0 + K / Q + K * K;
    const double pb[3] = {(Vh + Vb * K / Q + K * K) / a0, 2.0 * (K * K - Vh) / a0,
                          (Vh - Vb * K / Q + K * K) / a0};
    const double pa[3] = {1.0, 2.0 * (K * K - 1.0) / a0, (1.0 - K / Q + K * K) / a0};
    f0 = 38.13547087602444;
    Q = 0.5003270373238773;
    K = std::tan(pi * f0 / sampleRate);
    // These sum to 0, a double zero at 0 Hz: a constant offset dies away and adds no energy once
    // the filter has settled.
    const double rb[3] = {1.0, -2.0, 1.0};
    const double ra[3] = {1.0, 2.0 * (K * K - 1.0) / (1.0 + K / Q + K * K),
                          (1.0 - K / Q + K * K) / (1.0 + K / Q + K * K)};
    // Putting two filters in series multiplies their polynomials: coefficient k gathers the
    // products whose indices add up to k.
    b_[0] = pb[0] * rb[0];
    b_[1] = pb[0] * rb[1] + pb[1] * rb[0];
    b_[2] = pb[0] * rb[2] + pb[1] * rb[1] + pb[2] * rb[0];
    b_[3] = pb[1] * rb[2] + pb[2] * rb[1];
    b_[4] = pb[2] * rb[2];
    // Both factors lead with 1, so a_[0] is 1 and run needs no division by it.
    a_[0] = pa[0] * ra[0];
    a_[1] = pa[0] * ra[1] + pa[1] * ra[0];
    a_[2] = pa[0] * ra[2] + pa[1] * ra[1] + pa[2] * ra[0];
    a_[3] = pa[1] * ra[2] + pa[2] * ra[1];
    a_[4] = pa[2] * ra[2];
    reset();
}

void KWeightingPair::reset() {
    for (auto& v : v_)
        v[0] = v[1] = 0.0;
}

// Each sample first gives v0, the input less the fed-back older states, then y from v0 and those
// states. The two totals are added to, not set, so the caller clears them. Samples must be finite:
// a NaN would stay in the feedback until reset.
void KWeightingPair::run(const double* mid, const double* side, size_t n, double& midSquares,
                         double& sideSquares) {
#if defined(__SSE2__)
    const __m128d a1 = _mm_set1_pd(a_[1]), a2 = _mm_set1_pd(a_[2]), a3 = _mm_set1_pd(a_[3]),
                  a4 = _mm_set1_pd(a_[4]);
    const __m128d b0 = _mm_set1_pd(b_[0]), b1 = _mm_set1_pd(b_[1]), b2 = _mm_set1_pd(b_[2]),
                  b3 = _mm_set1_pd(b_[3]), b4 = _mm_set1_pd(b_[4]);
    __m128d v1 = _mm_load_pd(v_[0]), v2 = _mm_load_pd(v_[1]), v3 = _mm_load_pd(v_[2]),
            v4 = _mm_load_pd(v_[3]);
    __m128d squares = _mm_setzero_pd();
    for (size_t i = 0; i < n; ++i) {
        const __m128d x = _mm_set_pd(side[i], mid[i]);
        // The terms of the older states first: only a1 * v1 waits for the last sample.
        const __m128d older =
            _mm_add_pd(_mm_mul_pd(a2, v2), _mm_add_pd(_mm_mul_pd(a3, v3), _mm_mul_pd(a4, v4)));
        const __m128d v0 = _mm_sub_pd(_mm_sub_pd(x, older), _mm_mul_pd(a1, v1));
        const __m128d y =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(b0, v0), _mm_mul_pd(b1, v1)),
                       _mm_add_pd(_mm_mul_pd(b2, v2), _mm_add_pd(_mm_mul_pd(b3, v3), _mm_mul_pd(b4, v4))));
        squares = _mm_add_pd(squares, _mm_mul_pd(y, y));
        // Oldest first, or a newer state would overwrite one not yet moved.
        v4 = v3;
        v3 = v2;
        v2 = v1;
        v1 = v0;
    }
    _mm_store_pd(v_[0], v1);
    _mm_store_pd(v_[1], v2);
    _mm_store_pd(v_[2], v3);
    _mm_store_pd(v_[3], v4);
    alignas(16) double sums[2];
    _mm_store_pd(sums, squares);
    midSquares += sums[0];
    sideSquares += sums[1];
#else
    // One channel after the other, each through its own column of v_, with the operations grouped
    // as in the SSE2 branch.
    for (int c = 0; c < 2; ++c) {
        const double* x = c == 0 ? mid : side;
        double v1 = v_[0][c], v2 = v_[1][c], v3 = v_[2][c], v4 = v_[3][c], squares = 0;
        for (size_t i = 0; i < n; ++i) {
            const double older = a_[2] * v2 + (a_[3] * v3 + a_[4] * v4);
            const double v0 = (x[i] - older) - a_[1] * v1;
            const double y = (b_[0] * v0 + b_[1] * v1) + (b_[2] * v2 + (b_[3] * v3 + b_[4] * v4));
            squares += y * y;
            v4 = v3;
            v3 = v2;
            v2 = v1;
            v1 = v0;
        }
        v_[0][c] = v1;
        v_[1][c] = v2;
        v_[2][c] = v3;
        v_[3][c] = v4;
        (c == 0 ? midSquares : sideSquares) += squares;
    }
#endif
    // A state decayed far below any sample goes to zero before it can become a denormal (which
    // would slow every operation on it): from 1e-200 the filter's slowest pole takes tens of
    // thousands of samples to reach one, and this runs every block.
    for (auto& v : v_)
        for (double& s : v)
            if (std::fabs(s) < 1e-200) s = 0.0;
}
