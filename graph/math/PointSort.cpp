#include "graph/math/PointSort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool lessX(const FPoint& a, const FPoint& b) {
    return a.X < b.X;
}

bool sortedByX(const FPoint* points, int count) {
    for (int j = 1; j < count; ++j)
        if (points[j].X < points[j - 1].X) return false;
    return true;
}

// Below this many points a comparison sort is quicker than three counting passes.
constexpr int radixRunLength = 512;
constexpr int digitBits = 11, digits = 1 << digitBits, passes = 3; // 33 bits cover a 32-bit key

// An unsigned key in the order of x, equal for equal x: -0 is taken as 0, and negative numbers
// have every bit turned so that the larger magnitude comes first.
uint32_t orderKey(float x) {
    if (x == 0.0f) x = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

// Least significant digit first, each pass stable: the same order as a stable comparison sort.
void radixSortByX(FPoint* points, int count) {
    struct Keyed {
        uint32_t key;
        FPoint point;
    };
    std::vector<Keyed> a(static_cast<size_t>(count)), b(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        a[i] = Keyed{orderKey(points[i].X), points[i]};
    std::vector<int> start(digits);
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = pass * digitBits;
        std::fill(start.begin(), start.end(), 0);
        for (const Keyed& k : a)
            ++start[(k.key >> shift) & (digits - 1)];
        int at = 0;
        for (int& s : start) {
            const int n = s;
            s = at;
            at += n;
        }
        for (const Keyed& k : a)
            b[start[(k.key >> shift) & (digits - 1)]++] = k;
        a.swap(b);
    }
    for (int i = 0; i < count; ++i)
        points[i] = a[i].point;
}

void sortRun(FPoint* points, int count) {
    if (count < 2 || sortedByX(points, count)) return;
    if (count >= radixRunLength)
        radixSortByX(points, count);
    else
        std::stable_sort(points, points + count, lessX);
}

} // namespace

void sortPointsByX(FPoint* points, int count) {
    if (!points || count < 2 || sortedByX(points, count)) return;

    // NaN compares false both ways, so it acts as a wall: sort each run between walls.
    int start = 0;
    while (start < count) {
        while (start < count && std::isnan(points[start].X))
            ++start;
        int end = start;
        while (end < count && !std::isnan(points[end].X))
            ++end;
        sortRun(points + start, end - start);
        start = end;
    }
}
