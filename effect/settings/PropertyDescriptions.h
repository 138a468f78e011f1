#pragma once
// The four property descriptions the effect registers with the host, as host records.

#include "abi/PropertyRecords.h"
#include "effect/settings/ChartType.h"
#include "effect/settings/SampleCounts.h"

// Fill the records of one property for registerProperties. The records must stay put
// (and the addresses valid) for as long as the host may read them. Any thread.

// "Smooth": range is the record at rangeAddress.
void fillSmoothProperty(PropertyInfo& info, RangeInfo& range, HostAddress rangeAddress);

// "Normalize": sw is the record at switchAddress.
void fillNormalizeProperty(PropertyInfo& info, SwitchInfo& sw, HostAddress switchAddress);

// "Samples", the offered counts from the largest down. valueAddresses[i] is the address of
// sampleCountTable[i] (the offered counts, smallest first), so entry k points at element 6 - k.
void fillSamplesProperty(PropertyInfo& info, ChoiceInfo& choice, ChoiceEntry entries[offeredSampleCountCount],
                         HostAddress choiceAddress, HostAddress entriesAddress,
                         const HostAddress valueAddresses[offeredSampleCountCount]);

// "Chart Type", entries "Polar Circular" down to "Lissajous Left/Right". valueAddresses[i]
// is the address of chartTypeTable[i], so entry k points at element 3 - k.
void fillChartTypeProperty(PropertyInfo& info, ChoiceInfo& choice, ChoiceEntry entries[chartTypeCount],
                           HostAddress choiceAddress, HostAddress entriesAddress,
                           const HostAddress valueAddresses[chartTypeCount]);
