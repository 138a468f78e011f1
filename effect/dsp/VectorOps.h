#pragma once

#include <cmath>
#include <limits>

// Element-wise operations on n doubles; n < 1 does nothing. Each loop body handles two elements
// and reads both before writing either: GCC packs that into SSE2 operations already at -O2 (its
// loop vectorizer stays off there), and an output may be one of the inputs.

inline void scaleInPlace(double k, double* x, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const double a = x[i] * k, b = x[i + 1] * k;
        x[i] = a;
        x[i + 1] = b;
    }
    if (i < n) x[i] *= k;
}

inline void scaleInto(const double* src, double k, double* dst, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const double a = src[i] * k, b = src[i + 1] * k;
        dst[i] = a;
        dst[i + 1] = b;
    }
    if (i < n) dst[i] = src[i] * k;
}

// b += a
inline void accumulate(const double* a, double* b, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const double x = a[i] + b[i], y = a[i + 1] + b[i + 1];
        b[i] = x;
        b[i + 1] = y;
    }
    if (i < n) b[i] = a[i] + b[i];
}

inline void absoluteValue(const double* src, double* dst, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const double a = std::fabs(src[i]), b = std::fabs(src[i + 1]);
        dst[i] = a;
        dst[i + 1] = b;
    }
    if (i < n) dst[i] = std::fabs(src[i]);
}

// Largest element; -infinity when n < 1. NaN elements are passed over.
inline double maximum(const double* src, int n) {
    double m0 = -std::numeric_limits<double>::infinity(), m1 = m0;
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        m0 = src[i] > m0 ? src[i] : m0;
        m1 = src[i + 1] > m1 ? src[i + 1] : m1;
    }
    if (i < n) m0 = src[i] > m0 ? src[i] : m0;
    return m1 > m0 ? m1 : m0;
}

inline void fill(double k, double* dst, int n) {
    for (int i = 0; i < n; ++i)
        dst[i] = k;
}

// dst = b - a
inline void difference(const double* a, const double* b, double* dst, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const double x = b[i] - a[i], y = b[i + 1] - a[i + 1];
        dst[i] = x;
        dst[i + 1] = y;
    }
    if (i < n) dst[i] = b[i] - a[i];
}

// dst = a + b
inline void sum(const double* a, const double* b, double* dst, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const double x = a[i] + b[i], y = a[i + 1] + b[i + 1];
        dst[i] = x;
        dst[i + 1] = y;
    }
    if (i < n) dst[i] = a[i] + b[i];
}

// dst = src * k where that is finite, else 0: a NaN or infinite host sample must not reach the
// picture, whose smoothing history would keep it for good. a - a is 0 exactly when a is finite;
// unlike a test on fabs it stays branch-free for the 32-bit compiler.
inline void scaleFiniteInto(const double* src, double k, double* dst, int n) {
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const double a = src[i] * k, b = src[i + 1] * k;
        dst[i] = a - a == 0.0 ? a : 0.0;
        dst[i + 1] = b - b == 0.0 ? b : 0.0;
    }
    if (i < n) {
        const double a = src[i] * k;
        dst[i] = a - a == 0.0 ? a : 0.0;
    }
}
