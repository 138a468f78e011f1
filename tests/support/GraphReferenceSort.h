#pragma once

#include "graph/math/GraphTypes.h"

// The exchange sort with early stop that sortPointsByX must match exactly; kept for tests and
// benchmarks only (quadratic on unsorted input).
inline void exchangeSortByX(FPoint* points, int count) {
    for (int i = 0; i < count; ++i) {
        bool exchanged = false;
        for (int j = count - 1; j > i; --j) {
            if (points[j].X < points[j - 1].X) {
                const FPoint t = points[j];
                points[j] = points[j - 1];
                points[j - 1] = t;
                exchanged = true;
            }
        }
        if (!exchanged) break;
    }
}
