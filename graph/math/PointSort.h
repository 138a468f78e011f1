#pragma once

#include "graph/math/GraphTypes.h"

// Window thread (series render). Sorts points in place by ascending x, stably: equal x (0.0 and
// -0.0 included) keep their order. A point whose x is not a number stays where it is and nothing
// crosses it, so each run between such points is sorted on its own. One pass on sorted input,
// O(n log n) otherwise; may allocate a scratch buffer.
void sortPointsByX(FPoint* points, int count);
