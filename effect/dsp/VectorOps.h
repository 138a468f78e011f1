#pragma once

#include <cmath>
#include <limits>

// Element-wise operations on n doubles; n < 1 does nothing. Each step works on a fixed group of
// vectorLanes elements and reads the whole group before writing any of it: GCC turns such groups
// into packed SSE2 operations already at -O2, where it leaves ordinary loops scalar, and an output
// may be one of the inputs. The leftover elements go one by one, counted from the group's end so
// that GCC sees the tail loop's bound.

constexpr int vectorLanes = 4;

// dst[i] = valueAt(i) for i < n, a whole group computed before any of it is stored.
template <class ValueAt> inline void storeGroupwise(double* dst, int n, ValueAt valueAt) {
    int i = 0;
    for (; i + vectorLanes <= n; i += vectorLanes) {
        double v[vectorLanes];
        for (int j = 0; j < vectorLanes; ++j)
            v[j] = valueAt(i + j);
        for (int j = 0; j < vectorLanes; ++j)
            dst[i + j] = v[j];
    }
    for (int j = 0; j < n - i; ++j)
        dst[i + j] = valueAt(i + j);
}

inline void scaleInPlace(double k, double* x, int n) {
    int i = 0;
    for (; i + vectorLanes <= n; i += vectorLanes)
        for (int j = 0; j < vectorLanes; ++j)
            x[i + j] *= k;
    for (int j = 0; j < n - i; ++j)
        x[i + j] *= k;
}

inline void scaleInto(const double* src, double k, double* dst, int n) {
    storeGroupwise(dst, n, [&](int i) { return src[i] * k; });
}

// b += a
inline void accumulate(const double* a, double* b, int n) {
    storeGroupwise(b, n, [&](int i) { return a[i] + b[i]; });
}

inline void absoluteValue(const double* src, double* dst, int n) {
    storeGroupwise(dst, n, [&](int i) { return std::fabs(src[i]); });
}

// Largest element; -infinity when n < 1. NaN elements are passed over.
inline double maximum(const double* src, int n) {
    double m[vectorLanes];
    for (int j = 0; j < vectorLanes; ++j)
        m[j] = -std::numeric_limits<double>::infinity();
    int i = 0;
    for (; i + vectorLanes <= n; i += vectorLanes)
        for (int j = 0; j < vectorLanes; ++j)
            m[j] = src[i + j] > m[j] ? src[i + j] : m[j];
    for (int j = 0; j < n - i; ++j)
        m[0] = src[i + j] > m[0] ? src[i + j] : m[0];
    double largest = m[0];
    for (int j = 1; j < vectorLanes; ++j)
        largest = m[j] > largest ? m[j] : largest;
    return largest;
}

inline void fill(double k, double* dst, int n) {
    int i = 0;
    for (; i + vectorLanes <= n; i += vectorLanes)
        for (int j = 0; j < vectorLanes; ++j)
            dst[i + j] = k;
    for (int j = 0; j < n - i; ++j)
        dst[i + j] = k;
}

// dst = b - a
inline void difference(const double* a, const double* b, double* dst, int n) {
    storeGroupwise(dst, n, [&](int i) { return b[i] - a[i]; });
}

// dst = a + b
inline void sum(const double* a, const double* b, double* dst, int n) {
    storeGroupwise(dst, n, [&](int i) { return a[i] + b[i]; });
}

// dst = src * k where that is finite, else 0: a NaN or infinite host sample must not reach the
// picture, whose smoothing history would keep it for good. x - x is 0 exactly when x is finite;
// unlike a test on fabs it stays branch-free for the 32-bit compiler. Float samples are widened
// to double first.
template <class Sample> inline void scaleFiniteInto(const Sample* src, double k, double* dst, int n) {
    int i = 0;
    for (; i + vectorLanes <= n; i += vectorLanes) {
        double v[vectorLanes];
        for (int j = 0; j < vectorLanes; ++j)
            v[j] = static_cast<double>(src[i + j]) * k;
        for (int j = 0; j < vectorLanes; ++j)
            dst[i + j] = v[j] - v[j] == 0.0 ? v[j] : 0.0;
    }
    for (int j = 0; j < n - i; ++j) {
        const double v = static_cast<double>(src[i + j]) * k;
        dst[i + j] = v - v == 0.0 ? v : 0.0;
    }
}
