#include "effect/settings/PropertyDescriptions.h"

#include "effect/settings/ChartType.h"
#include "effect/settings/SampleCounts.h"

#include <cstring>

namespace {

// Writes text and its NUL only; the rest of the field keeps whatever it held.
void putText(char (&field)[propertyTextSize], const char* text) {
    size_t length = std::strlen(text);
    if (length >= sizeof field) length = sizeof field - 1;
    std::memcpy(field, text, length);
    field[length] = '\0';
}

void fillInfo(PropertyInfo& info, const char* name, int32_t typeCode, int32_t valueSize, int32_t index,
              HostAddress constraint) {
    std::memset(&info, 0, sizeof info);
    putText(info.name, name);
    info.flag = 1;
    info.typeCode = typeCode;
    info.valueSize = valueSize;
    info.index = index;
    info.constraint = constraint;
}

void fillChoice(ChoiceInfo& choice, int32_t count, HostAddress entriesAddress) {
    std::memset(&choice, 0, sizeof choice);
    choice.kind = choiceKind;
    choice.size = sizeof(ChoiceInfo);
    choice.count = count;
    choice.entries = entriesAddress;
}

// The host lists entries from the largest value down; the tables run upwards.
void fillEntriesDownwards(ChoiceEntry* entries, int count, const char* const* texts,
                          const HostAddress* valueAddresses) {
    for (int k = 0; k < count; ++k) {
        putText(entries[k].text, texts[count - 1 - k]);
        entries[k].value = valueAddresses[count - 1 - k];
    }
}

} // namespace

void fillSmoothProperty(PropertyInfo& info, RangeInfo& range, HostAddress rangeAddress) {
    fillInfo(info, "Smooth", doubleType, sizeof(double), smoothProperty, rangeAddress);
    std::memset(&range, 0, sizeof range);
    range.kind = rangeKind;
    range.size = sizeof(RangeInfo);
    range.flag = 1;
    range.word = 0;
    range.upper = 1.0;
    range.lower = 0.0;
}

void fillNormalizeProperty(PropertyInfo& info, SwitchInfo& sw, HostAddress switchAddress) {
    fillInfo(info, "Normalize", switchType, sizeof(int32_t), normalizeProperty, switchAddress);
    std::memset(&sw, 0, sizeof sw);
    sw.kind = switchKind;
    sw.size = sizeof(SwitchInfo);
    putText(sw.onText, "ON");
    putText(sw.offText, "OFF");
}

void fillSamplesProperty(PropertyInfo& info, ChoiceInfo& choice, ChoiceEntry entries[offeredSampleCountCount],
                         HostAddress choiceAddress, HostAddress entriesAddress,
                         const HostAddress valueAddresses[offeredSampleCountCount]) {
    const char* texts[offeredSampleCountCount];
    for (int i = 0; i < offeredSampleCountCount; ++i)
        texts[i] = offeredSampleCounts[i].text;
    fillInfo(info, "Samples", integerType, sizeof(int32_t), samplesProperty, choiceAddress);
    fillChoice(choice, offeredSampleCountCount, entriesAddress);
    fillEntriesDownwards(entries, offeredSampleCountCount, texts, valueAddresses);
}

void fillChartTypeProperty(PropertyInfo& info, ChoiceInfo& choice, ChoiceEntry entries[chartTypeCount],
                           HostAddress choiceAddress, HostAddress entriesAddress,
                           const HostAddress valueAddresses[chartTypeCount]) {
    const char* texts[chartTypeCount];
    for (int t = 0; t < chartTypeCount; ++t)
        texts[t] = chartTypeName(t);
    fillInfo(info, "Chart Type", integerType, sizeof(int32_t), chartTypeProperty, choiceAddress);
    fillChoice(choice, chartTypeCount, entriesAddress);
    fillEntriesDownwards(entries, chartTypeCount, texts, valueAddresses);
}
