// The effect's only way to call its host, and the codes it sends.
#pragma once

#include <cstdint>

class ZREffect;

// C calling convention: (the calling effect, code, a, b) -> the host's answer.
typedef int32_t (*HostCallback)(ZREffect* effect, int32_t code, int32_t a, int32_t b);

enum HostCode : int32_t {
    hostForward2 = 2,
    hostForward3 = 3,
    queryBlockLength = 11,
    querySampleFormat = 17,
    registerProperty = 27,
    settingChanged = 29,
    hostForward129 = 129,
    hostForward130 = 130,
    displayBegin = 131,
    displayEnd = 132,
};

// querySampleFormat answer meaning 32-bit integer samples; anything else is 16-bit.
constexpr int32_t sampleFormatInt32 = 2;

// The full scale of the samples process gets, by the sample format the host answered.
constexpr double int32FullScale = 2147483392.0;
constexpr double int16FullScale = 32768.0;
constexpr double fullScaleOf(int32_t sampleFormat) {
    return sampleFormat == sampleFormatInt32 ? int32FullScale : int16FullScale;
}

// settingChanged's a: which setting took a new value.
enum SettingIndex : int32_t {
    settingSampleCount = 0,
    settingNormalize = 1,
    settingSmoothing = 2,
    settingChartType = 3,
};
