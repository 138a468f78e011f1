/*
 * Defines the table of accepted sample counts and finds a count's place among the offered ones by
 * linear search in ascending order.
 */
#include "effect/settings/SampleCounts.h"

constexpr int32_t sampleCountTableValues[sampleCountTableSize] = {128,  256,  512,   1024, 2048,
                                                                  4096, 8192, 16384, 32768};

namespace {

// Evaluated at compile time: changing the "Samples" choices or its upper limit without the table
// stops the build.
constexpr bool tableStartsWithOfferedCounts() {
    for (int i = 0; i < offeredSampleCountCount; ++i)
        if (sampleCountTableValues[i] != offeredSampleCounts[i].value) return false;
    return sampleCountTableValues[sampleCountTableSize - 1] == samplesSetting.upper;
}
static_assert(tableStartsWithOfferedCounts(),
              "the table holds the offered counts, and ends with the largest");

} // namespace

int offeredSampleCountIndex(int32_t n) {
    for (int i = 0; i < offeredSampleCountCount; ++i)
        if (offeredSampleCounts[i].value == n) return i;
    return -1;
}

int sampleCountEntryPosition(int32_t n) {
    int below = 0;
    // For 3000 the five counts 128 to 2048 are below, giving position 5. An offered count gives
    // its own index.
    while (below < offeredSampleCountCount && offeredSampleCounts[below].value < n)
        ++below;
    return below;
}
