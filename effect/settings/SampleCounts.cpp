#include "effect/settings/SampleCounts.h"

const OfferedSampleCount offeredSampleCounts[offeredSampleCountCount] = {
    {128, "128"}, {256, "256"}, {512, "512"}, {1024, "1024"}, {2048, "2048"}, {4096, "4096"}, {8192, "8192"},
};

const int32_t sampleCountTableValues[sampleCountTableSize] = {128,  256,  512,   1024, 2048,
                                                              4096, 8192, 16384, 32768};
