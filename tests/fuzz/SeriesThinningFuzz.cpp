// Fuzz target: the cartesian series path after the sort, cutToXRange then thinMarkers, against
// a plain reference of the same steps, on up to 256 points with NaN, infinities and ranges of any kind; then
// the cut of each kept marker to the clip.
//
// Input: f64 xMin, f64 xMax, f32 start x, f32 start y, u8 mode, then points: mode bit 0 clear raw
// (f32 x, f32 y) pairs, set one byte per coordinate on a coarse grid so that ties and points
// exactly sqrt(2) apart are common.

#include "graph/math/MarkerCut.h"
#include "graph/math/PointSort.h"
#include "graph/math/SeriesThinning.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int maxPoints = 256;
constexpr int guardPoints = 4;

FUZZ_UNTRACED std::vector<FPoint> referenceCut(const std::vector<FPoint>& p, double xMin, double xMax) {
    const int n = static_cast<int>(p.size());
    int a = 0;
    while (a < n && !(static_cast<double>(p[a].X) >= xMin))
        ++a;
    int b = n - 1;
    while (b >= 0 && !(static_cast<double>(p[b].X) <= xMax))
        --b;
    if (b - a + 1 <= 0) return {};
    return std::vector<FPoint>(p.begin() + a, p.begin() + b + 1);
}

FUZZ_UNTRACED std::vector<FPoint> referenceThinning(const std::vector<FPoint>& p, FPoint last) {
    std::vector<FPoint> kept;
    for (const FPoint& q : p) {
        const double dx = static_cast<double>(q.X) - last.X, dy = static_cast<double>(q.Y) - last.Y;
        if (dy * dy + dx * dx > 2.0) {
            kept.push_back(q);
            last = q;
        }
    }
    return kept;
}

FUZZ_UNTRACED bool samePoints(const FPoint* a, const FPoint* b, int n) {
    for (int i = 0; i < n; ++i)
        if (floatBits(a[i].X) != floatBits(b[i].X) || floatBits(a[i].Y) != floatBits(b[i].Y)) return false;
    return true;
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
    sortPointsByX(points.data(), static_cast<int>(points.size())); // as the render does
    const int n = static_cast<int>(points.size());

    const FPoint guard{-1234.5f, 6789.25f};
    std::vector<FPoint> buffer(static_cast<size_t>(n + guardPoints), guard);
    std::copy(points.begin(), points.end(), buffer.begin());

    const std::vector<FPoint> cut = referenceCut(points, xMin, xMax);
    const int m = cutToXRange(buffer.data(), n, xMin, xMax);
    FUZZ_CHECK(m == static_cast<int>(cut.size()));
    FUZZ_CHECK(samePoints(buffer.data(), cut.data(), m));

    const std::vector<FPoint> kept = referenceThinning(cut, start);
    const int k = thinMarkers(buffer.data(), m, start);
    FUZZ_CHECK(k == static_cast<int>(kept.size()));
    FUZZ_CHECK(samePoints(buffer.data(), kept.data(), k));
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
    for (int i = 0; i < guardPoints; ++i)
        FUZZ_CHECK(samePoints(&buffer[n + i], &guard, 1));

    // Empty and negative counts and a null array keep nothing and touch nothing.
    FUZZ_CHECK(cutToXRange(buffer.data(), 0, xMin, xMax) == 0 && cutToXRange(nullptr, n, xMin, xMax) == 0);
    FUZZ_CHECK(thinMarkers(buffer.data(), -n, start) == 0 && thinMarkers(nullptr, n, start) == 0);
    return 0;
}
