// Fuzz target: sortPointsByX against the exchange sort it replaces, on up to 256 points with NaN,
// -0.0, infinities and many equal x. The results must be equal bit for bit, and nothing outside
// the count may change.
//
// Input: u8 mode, then points until the bytes run out. Mode bit 0 clear: raw (f32 x, f32 y) pairs;
// set: one byte per point choosing x from a table of awkward values, y numbering the points so
// that any reordering of equal x shows.

#include "GraphReferenceSort.h"
#include "graph/math/PointSort.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int maxPoints = 256;
constexpr int guardPoints = 4;

float floatFromBits(uint32_t b) {
    float x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

float awkwardX(uint8_t code) {
    static const float table[] = {
        std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::quiet_NaN(),
        floatFromBits(0x7FA00001u), // signalling NaN with a payload
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        0.0f,
        -0.0f,
        1.0f,
        -1.0f,
        0.5f,
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(),
        2.0f,
    };
    // Mostly ordinary values, so that runs between NaNs are long enough to need sorting.
    if (code >= 16) return static_cast<float>(static_cast<int>(code % 24) - 12);
    return table[code];
}

bool samePoints(const FPoint* a, const FPoint* b, int n) {
    for (int i = 0; i < n; ++i)
        if (floatBits(a[i].X) != floatBits(b[i].X) || floatBits(a[i].Y) != floatBits(b[i].Y)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const bool table = in.u8() & 1;

    std::vector<FPoint> points;
    while (!in.empty() && points.size() < static_cast<size_t>(maxPoints)) {
        if (table)
            points.push_back(FPoint{awkwardX(in.u8()), static_cast<float>(points.size())});
        else
            points.push_back(FPoint{in.f32(), in.f32()});
    }
    const int n = static_cast<int>(points.size());

    // Guard points on both sides, with a NaN pattern no sort would make.
    const FPoint guard{floatFromBits(0x7FC0BEEFu), floatFromBits(0xFFC0BEEFu)};
    std::vector<FPoint> sorted(static_cast<size_t>(n + 2 * guardPoints), guard);
    std::copy(points.begin(), points.end(), sorted.begin() + guardPoints);
    std::vector<FPoint> expected = points;

    sortPointsByX(sorted.data() + guardPoints, n);
    exchangeSortByX(expected.data(), n);

    FUZZ_CHECK(samePoints(sorted.data() + guardPoints, expected.data(), n));
    for (int i = 0; i < guardPoints; ++i) {
        FUZZ_CHECK(samePoints(&sorted[i], &guard, 1));
        FUZZ_CHECK(samePoints(&sorted[guardPoints + n + i], &guard, 1));
    }

    // Sorting again changes nothing; counts below 2 and a null array do nothing at all.
    sortPointsByX(sorted.data() + guardPoints, n);
    FUZZ_CHECK(samePoints(sorted.data() + guardPoints, expected.data(), n));
    std::vector<FPoint> untouched = points;
    sortPointsByX(untouched.data(), n > 0 ? -n : 0);
    sortPointsByX(untouched.data(), n > 0 ? 1 : 0);
    FUZZ_CHECK(samePoints(untouched.data(), points.data(), n));
    sortPointsByX(nullptr, n);
    return 0;
}
