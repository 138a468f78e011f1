/*
 * Fills a double array and its float copy from one source, and orders integer keys together with
 * their indices.
 */
#include "graph/math/SeriesValues.h"

#include <limits>

void storeValues(const double* src, int n, double* values, float* floats) {
    for (int i = 0; i < n; ++i) {
        values[i] = src[i];
        floats[i] = static_cast<float>(src[i]);
    }
}

void storeValuesSaturated(const double* src, int n, double* values, float* floats) {
    constexpr double top = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) {
        const double v = src[i];
        values[i] = v;
        // Both comparisons are false for NaN, so it reaches the cast unchanged.
        floats[i] = static_cast<float>(v > top ? top : v < -top ? -top : v);
    }
}

void sortKeysWithIndex(int* keys, int* index, int n) {
    // Insertion sort: stable, in place, and a graph has a handful of series.
    for (int i = 1; i < n; ++i) {
        const int key = keys[i], idx = index[i];
        int j = i;
        // Strict > stops at an equal key, which keeps the sort stable: keys 2, 1, 1 with index 0,
        // 1, 2 end as 1, 1, 2 with 1, 2, 0.
        for (; j > 0 && keys[j - 1] > key; --j) {
            keys[j] = keys[j - 1];
            index[j] = index[j - 1];
        }
        keys[j] = key;
        index[j] = idx;
    }
}
