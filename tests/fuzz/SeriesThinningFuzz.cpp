// Fuzz target: the cartesian series path after the sort, cutToXRange then thinMarkers, on up to
// 256 points with NaN, infinities and ranges of any kind; then the cut of each kept marker to the
// clip. The results are judged by what they must be, not by recomputing them:
// - the cut is one run of the sorted points, moved to the front unchanged: every point before it
//   lies below xMin (or is not comparable), every one after it above xMax, its first point is at
//   or above xMin and its last at or below xMax; with every x a number, it is exactly the points
//   inside the range, so both extremes are kept;
// - thinning keeps a subsequence in order, each kept marker more than sqrt(2) px from the one
//   before it (the first from the start point), and each dropped point within sqrt(2) px of the
//   last marker kept before it; thinning what it kept again keeps everything;
// - nothing past the count is written.
//
// Input: f64 xMin, f64 xMax, f32 start x, f32 start y, u8 mode, then points: mode bit 0 clear raw
// (f32 x, f32 y) pairs, set one byte per coordinate on a coarse grid so that ties and points
// exactly sqrt(2) apart are common.

#include "graph/math/MarkerCut.h"
#include "graph/math/PointSort.h"
#include "graph/math/SeriesThinning.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int maxPoints = 256;
constexpr int guardPoints = 4;
const FPoint guard{-1234.5f, 6789.25f};

FUZZ_UNTRACED bool samePoint(const FPoint& a, const FPoint& b) {
    return floatBits(a.X) == floatBits(b.X) && floatBits(a.Y) == floatBits(b.Y);
}

FUZZ_UNTRACED bool samePoints(const FPoint* a, const FPoint* b, int n) {
    for (int i = 0; i < n; ++i)
        if (!samePoint(a[i], b[i])) return false;
    return true;
}

// "More than sqrt(2) px apart", in double as the render measures it.
bool apart(FPoint a, FPoint b) {
    const double dx = static_cast<double>(a.X) - b.X, dy = static_cast<double>(a.Y) - b.Y;
    return dx * dx + dy * dy > 2.0;
}

bool atOrAbove(float x, double xMin) {
    return static_cast<double>(x) >= xMin;
}

bool atOrBelow(float x, double xMax) {
    return static_cast<double>(x) <= xMax;
}

// The cut of the sorted points: m points at the front of cut.
FUZZ_UNTRACED void checkCut(const std::vector<FPoint>& sorted, const FPoint* cut, int m, double xMin,
                            double xMax) {
    const int n = static_cast<int>(sorted.size());
    FUZZ_CHECK(m >= 0 && m <= n);
    if (m == 0) {
        // Nothing kept: no point at or above xMin comes before (or is) one at or below xMax.
        bool seenLow = false;
        for (int i = 0; i < n; ++i) {
            seenLow = seenLow || atOrAbove(sorted[i].X, xMin);
            FUZZ_CHECK(!(seenLow && atOrBelow(sorted[i].X, xMax)));
        }
        return;
    }

    FUZZ_CHECK(atOrAbove(cut[0].X, xMin) && atOrBelow(cut[m - 1].X, xMax));
    // The run the cut was taken from: the one whose surroundings lie outside the range.
    bool found = false;
    for (int a = 0; a + m <= n && !found; ++a) {
        if (!samePoints(&sorted[a], cut, m)) continue;
        bool outside = true;
        for (int i = 0; i < a; ++i)
            outside = outside && !atOrAbove(sorted[i].X, xMin);
        for (int i = a + m; i < n; ++i)
            outside = outside && !atOrBelow(sorted[i].X, xMax);
        found = outside;
    }
    FUZZ_CHECK(found);

    // Sorted numbers: the run is exactly the points inside the range.
    if (std::none_of(sorted.begin(), sorted.end(), [](const FPoint& p) { return std::isnan(p.X); })) {
        const int inside = static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [&](const FPoint& p) {
            return atOrAbove(p.X, xMin) && atOrBelow(p.X, xMax);
        }));
        FUZZ_CHECK(m == inside);
    }
}

// The thinning of points from start: k points at the front of kept.
FUZZ_UNTRACED void checkThinning(const std::vector<FPoint>& points, const FPoint* kept, int k, FPoint start) {
    const int m = static_cast<int>(points.size());
    FUZZ_CHECK(k >= 0 && k <= m);
    // Match the kept points to the input in order. An equal point cannot be kept twice in a row
    // (it lies 0 px from itself), so the earliest match is the one that was kept.
    FPoint last = start;
    int next = 0;
    for (int i = 0; i < m; ++i) {
        if (next < k && samePoint(points[i], kept[next])) {
            FUZZ_CHECK(apart(points[i], last));
            last = points[i];
            ++next;
        } else {
            FUZZ_CHECK(!apart(points[i], last));
        }
    }
    FUZZ_CHECK(next == k); // a subsequence of the input, in order

    std::vector<FPoint> again(kept, kept + k);
    FUZZ_CHECK(thinMarkers(again.data(), k, start) == k);
    FUZZ_CHECK(samePoints(again.data(), kept, k));
}

FUZZ_UNTRACED void checkGuard(const std::vector<FPoint>& buffer, int n) {
    for (int i = 0; i < guardPoints; ++i)
        FUZZ_CHECK(samePoint(buffer[static_cast<size_t>(n + i)], guard));
}

float gridValue(uint8_t code) {
    return static_cast<float>(static_cast<int>(code % 32) - 16) * 0.5f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const double xMin = in.f64();
    const double xMax = in.f64();
    const float startX = in.f32();
    const float startY = in.f32();
    const FPoint start{startX, startY};
    const bool grid = in.u8() & 1;

    std::vector<FPoint> points;
    while (!in.empty() && points.size() < static_cast<size_t>(maxPoints)) {
        if (grid) {
            const float x = gridValue(in.u8());
            points.push_back(FPoint{x, gridValue(in.u8())});
        } else {
            const float x = in.f32();
            points.push_back(FPoint{x, in.f32()});
        }
    }
    const std::vector<FPoint> unsorted = points;
    sortPointsByX(points.data(), static_cast<int>(points.size())); // as the render does
    const int n = static_cast<int>(points.size());

    std::vector<FPoint> buffer(static_cast<size_t>(n + guardPoints), guard);
    std::copy(points.begin(), points.end(), buffer.begin());

    const int m = cutToXRange(buffer.data(), n, xMin, xMax);
    checkCut(points, buffer.data(), m, xMin, xMax);
    checkGuard(buffer, n);

    const std::vector<FPoint> cut(buffer.begin(), buffer.begin() + std::max(m, 0));
    const int k = thinMarkers(buffer.data(), m, start);
    checkThinning(cut, buffer.data(), k, start);
    checkGuard(buffer, n);

    // Thinning does not rely on the order: the unsorted points obey the same rules.
    std::vector<FPoint> raw(unsorted);
    raw.resize(static_cast<size_t>(n + guardPoints), guard);
    const int r = thinMarkers(raw.data(), n, start);
    checkThinning(unsorted, raw.data(), r, start);
    checkGuard(raw, n);

    // What the render then draws of each kept marker stays inside the widened clip.
    const ClipBox box = clipBoxAround(IRect{40, 10, 440, 210}, 6.0f);
    for (int i = 0; i < k; ++i) {
        FPoint p = buffer[i];
        float endY = 210.0f;
        if (cutStemToClip(p, endY, box))
            FUZZ_CHECK(p.X == buffer[i].X && p.Y >= box.top && p.Y <= box.bottom && endY >= box.top &&
                       endY <= box.bottom);
        if (dotReachesClip(buffer[i], box)) FUZZ_CHECK(buffer[i].Y >= box.top && buffer[i].Y <= box.bottom);
    }

    // Empty and negative counts and a null array keep nothing and touch nothing.
    FUZZ_CHECK(cutToXRange(buffer.data(), 0, xMin, xMax) == 0 && cutToXRange(nullptr, n, xMin, xMax) == 0);
    FUZZ_CHECK(thinMarkers(buffer.data(), -n, start) == 0 && thinMarkers(nullptr, n, start) == 0);
    checkGuard(buffer, n);
    return 0;
}
