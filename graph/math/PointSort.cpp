#include "graph/math/PointSort.h"

#include <algorithm>
#include <cmath>

namespace {

bool lessX(const FPoint& a, const FPoint& b) {
    return a.X < b.X;
}

bool sortedByX(const FPoint* points, int count) {
    for (int j = 1; j < count; ++j)
        if (points[j].X < points[j - 1].X) return false;
    return true;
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
        if (end - start > 1 && !sortedByX(points + start, end - start))
            std::stable_sort(points + start, points + end, lessX);
        start = end;
    }
}
