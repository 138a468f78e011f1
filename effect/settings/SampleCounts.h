#pragma once
// The sample counts the panel's list and the "Samples" property offer, smallest first: the one
// table both read. The effect's sampleCountTable starts with them.

#include <cstdint>

struct OfferedSampleCount {
    int32_t count;
    const char* text;
};

const int offeredSampleCountCount = 7;
extern const OfferedSampleCount offeredSampleCounts[offeredSampleCountCount];

// sampleCountTable: the offered counts, then two that are offered nowhere but accepted.
const int sampleCountTableSize = 9;
extern const int32_t sampleCountTableValues[sampleCountTableSize];
