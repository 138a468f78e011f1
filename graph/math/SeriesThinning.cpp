/*
 * Trims a run of points to an x window and drops crowded markers, both in place on the caller's
 * array.
 */
#include "graph/math/SeriesThinning.h"

#include <cstring>

int cutToXRange(FPoint* points, int n, double xMin, double xMax) {
    if (!points || n <= 0) return 0;
    int a = 0;
    // The negated comparison also steps over a NaN x, as the loop from the other end does.
    while (a < n && !(static_cast<double>(points[a].X) >= xMin))
        ++a;
    int b = n - 1;
    while (b >= 0 && !(static_cast<double>(points[b].X) <= xMax))
        --b;
    const int m = b - a + 1;
    if (m <= 0) return 0;
    if (a > 0) std::memmove(points, points + a, static_cast<size_t>(m) * sizeof(FPoint));
    return m;
}

int thinMarkers(FPoint* points, int m, FPoint start) {
    if (!points || m <= 0) return 0;
    double lastX = start.X, lastY = start.Y;
    int kept = 0;
    for (int i = 0; i < m; ++i) {
        const double dx = points[i].X - lastX;
        const double dy = points[i].Y - lastY;
        // A step of (1, 1) gives exactly 2.0 and is dropped; (2, 0) gives 4.0 and stays.
        if (dy * dy + dx * dx > 2.0) {
            lastX = points[i].X;
            lastY = points[i].Y;
            points[kept++] = points[i];
        }
    }
    return kept;
}
