/*
 * Translates the effect's setting records into the records the host reads. Each public function
 * fills a PropertyInfo through fillInfo, then the constraint record that goes with it: a range, a
 * switch or a choice list. The addresses are only stored, never followed, so the caller must pass
 * the ones at which the host will find the very records being filled. All storage belongs to the
 * caller.
 */
#include "effect/settings/PropertyDescriptions.h"

#include "abi/SettingRecords.h"

#include <cstring>

namespace {

// Writes text and its NUL only; the rest of the field keeps whatever it held.
void putText(char (&field)[propertyTextSize], const char* text) {
    size_t length = std::strlen(text);
    // A text that would fill the field or overrun it is cut to leave one byte for the NUL.
    if (length >= sizeof field) length = sizeof field - 1;
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// The host's value type of each kind of setting.
int32_t typeCodeOf(SettingKind kind) {
    switch (kind) {
    case SettingKind::toggle:
        return switchType;
    case SettingKind::fraction:
        return doubleType;
    default:
        return integerType;
    }
}

int32_t valueSizeOf(SettingKind kind) {
    // Must agree with typeCodeOf: a fraction is passed as a double, while toggles and the
    // remaining kinds take an int32_t.
    return kind == SettingKind::fraction ? static_cast<int32_t>(sizeof(double))
                                         : static_cast<int32_t>(sizeof(int32_t));
}

void fillInfo(PropertyInfo& info, const SettingRecord& setting, HostAddress constraint) {
    // Clearing first leaves zeros in the bytes after the name's NUL and in members not set below.
    std::memset(&info, 0, sizeof info);
    putText(info.name, setting.hostName);
    info.flag = 1;
    info.typeCode = typeCodeOf(setting.kind);
    info.valueSize = valueSizeOf(setting.kind);
    info.index = setting.index;
    info.constraint = constraint;
}

void fillChoice(ChoiceInfo& choice, int32_t count, HostAddress entriesAddress) {
    std::memset(&choice, 0, sizeof choice);
    choice.kind = choiceKind;
    choice.size = sizeof(ChoiceInfo);
    choice.count = count;
    choice.entries = entriesAddress;
}

// The host lists entries from the largest value down; the choices run upwards.
void fillEntriesDownwards(ChoiceEntry* entries, const SettingRecord& setting,
                          const HostAddress* valueAddresses) {
    const int count = setting.choiceCount;
    for (int k = 0; k < count; ++k) {
        // Text and address use the same mirrored index, so a label stays paired with its value.
        // With four choices, entry 0 takes choice 3 and entry 3 takes choice 0. The entry holds
        // the address of the value, not the value itself.
        putText(entries[k].text, setting.choices[count - 1 - k].text);
        entries[k].value = valueAddresses[count - 1 - k];
    }
}

} // namespace

void fillSmoothProperty(PropertyInfo& info, RangeInfo& range, HostAddress rangeAddress) {
    fillInfo(info, smoothSetting, rangeAddress);
    std::memset(&range, 0, sizeof range);
    range.kind = rangeKind;
    range.size = sizeof(RangeInfo);
    range.flag = 1;
    range.word = 0;
    // The limits are copied into the record itself, unlike the choice lists, whose entries refer
    // to values stored elsewhere.
    range.upper = smoothSetting.upper;
    range.lower = smoothSetting.lower;
}

void fillNormalizeProperty(PropertyInfo& info, SwitchInfo& sw, HostAddress switchAddress) {
    fillInfo(info, normalizeSetting, switchAddress);
    std::memset(&sw, 0, sizeof sw);
    sw.kind = switchKind;
    sw.size = sizeof(SwitchInfo);
    // Choice 1 of the setting is the on text and choice 0 the off text; swapping them would
    // reverse the labels the host gets.
    putText(sw.onText, settingChoiceText(normalizeSetting, 1));
    putText(sw.offText, settingChoiceText(normalizeSetting, 0));
}

void fillSamplesProperty(PropertyInfo& info, ChoiceInfo& choice, ChoiceEntry entries[offeredSampleCountCount],
                         HostAddress choiceAddress, HostAddress entriesAddress,
                         const HostAddress valueAddresses[offeredSampleCountCount]) {
    fillInfo(info, samplesSetting, choiceAddress);
    // The array sizes in the signature come from this same choiceCount, so the entries written
    // below match the count announced here.
    fillChoice(choice, samplesSetting.choiceCount, entriesAddress);
    fillEntriesDownwards(entries, samplesSetting, valueAddresses);
}

void fillChartTypeProperty(PropertyInfo& info, ChoiceInfo& choice, ChoiceEntry entries[chartTypeCount],
                           HostAddress choiceAddress, HostAddress entriesAddress,
                           const HostAddress valueAddresses[chartTypeCount]) {
    fillInfo(info, chartTypeSetting, choiceAddress);
    // fillEntriesDownwards also runs to this count, so entries and valueAddresses must each have
    // that many elements.
    fillChoice(choice, chartTypeSetting.choiceCount, entriesAddress);
    fillEntriesDownwards(entries, chartTypeSetting, valueAddresses);
}
