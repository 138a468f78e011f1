/*
 * Looks up rows of the constant settingRecords table by index, host name or LV2 symbol, and choice
 * texts by value. Each lookup answers null on a miss. The pointers returned lead into static
 * constants, so a caller keeps them freely and frees none.
 */
#include "abi/SettingRecords.h"

#include <cstring>

// settingAt indexes the array directly, so a misplaced row has to stop the build.
static_assert(samplesSetting.index == samplesProperty && normalizeSetting.index == normalizeProperty &&
                  smoothSetting.index == smoothProperty && chartTypeSetting.index == chartTypeProperty,
              "settingRecords is ordered by parameter index");

const SettingRecord* settingAt(int index) {
    if (index < 0 || index >= settingCount) return nullptr;
    return &settingRecords[index];
}

const SettingRecord* settingNamed(const char* text) {
    if (!text) return nullptr;
    for (const SettingRecord& r : settingRecords)
        if (std::strcmp(r.hostName, text) == 0) return &r;
    return nullptr;
}

const SettingRecord* settingWithSymbol(const char* symbol) {
    if (!symbol) return nullptr;
    for (const SettingRecord& r : settingRecords)
        if (std::strcmp(r.symbol, symbol) == 0) return &r;
    return nullptr;
}

// An accepted count that is not offered, such as 1000 samples, gives null; a fraction has
// choiceCount 0, so its null choices are not read.
const char* settingChoiceText(const SettingRecord& setting, int32_t v) {
    for (int i = 0; i < setting.choiceCount; ++i)
        if (setting.choices[i].value == v) return setting.choices[i].text;
    return nullptr;
}
