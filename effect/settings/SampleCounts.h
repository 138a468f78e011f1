#pragma once
// The sample counts the panel's list and the "Samples" property offer, smallest first: the one
// table both read. The effect's sampleCountTable starts with them.

#include <cstdint>

#include "abi/SettingRecords.h"

// The choices of the "Samples" record.
inline constexpr int offeredSampleCountCount = samplesSetting.choiceCount;
inline constexpr const SettingChoice* offeredSampleCounts = samplesSetting.choices;

// sampleCountTable: the offered counts, then two that are offered nowhere but accepted.
const int sampleCountTableSize = 9;
extern const int32_t sampleCountTableValues[sampleCountTableSize];

// The offered entry of count n, or -1 when the list does not offer n.
int offeredSampleCountIndex(int32_t n);

// Where an entry of its own for a count the list does not offer goes, so that the list stays
// in ascending order: the number of offered counts below n.
int sampleCountEntryPosition(int32_t n);
