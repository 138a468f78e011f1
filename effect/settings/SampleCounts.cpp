#include "effect/settings/SampleCounts.h"

const OfferedSampleCount offeredSampleCounts[offeredSampleCountCount] = {
    {128, "128"}, {256, "256"}, {512, "512"}, {1024, "1024"}, {2048, "2048"}, {4096, "4096"}, {8192, "8192"},
};

const int32_t sampleCountTableValues[sampleCountTableSize] = {128,  256,  512,   1024, 2048,
                                                              4096, 8192, 16384, 32768};

int offeredSampleCountIndex(int32_t n) {
    for (int i = 0; i < offeredSampleCountCount; ++i)
        if (offeredSampleCounts[i].count == n) return i;
    return -1;
}

int sampleCountEntryPosition(int32_t n) {
    int below = 0;
    while (below < offeredSampleCountCount && offeredSampleCounts[below].count < n)
        ++below;
    return below;
}
