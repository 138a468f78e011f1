#pragma once
// One record per setting: its index, names, type, default, range and choices. The host
// properties, the panel, the clamp, the signal path's first values, the scope host's help and the
// LV2 ports all read these, so that each fact is written here only. Constants: any thread.

#include <cstdint>

#include "abi/PropertyRecords.h"

// What a setting's value is, and so how each front end shows it.
enum class SettingKind : int32_t {
    count,    // a whole number of samples in [lower, upper]; the choices are the counts offered
    toggle,   // 0 or 1; the choices name both
    fraction, // a real number in [lower, upper]; no choices
    choice,   // one of the choices, numbered 0 up
};

struct SettingChoice {
    int32_t value;
    const char* text;
};

struct SettingRecord {
    int32_t index;        // the host property's parameter index, and settingChanged's a
    const char* hostName; // the host property's name
    const char* label;    // what the panel and the LV2 port call it
    const char* symbol;   // the LV2 port's symbol
    SettingKind kind;
    double defaultValue;
    double lower, upper;          // accepted range; a count or choice is whole
    const SettingChoice* choices; // ascending values; null for a fraction
    int choiceCount;
};

// Offered by the panel's list and the "Samples" property, smallest first.
inline constexpr SettingChoice sampleCountChoices[] = {
    {128, "128"}, {256, "256"}, {512, "512"}, {1024, "1024"}, {2048, "2048"}, {4096, "4096"}, {8192, "8192"},
};
inline constexpr SettingChoice normalizeChoices[] = {{0, "OFF"}, {1, "ON"}};
inline constexpr SettingChoice chartTypeChoices[] = {
    {0, "Lissajous Left/Right"},
    {1, "Lissajous Mid/Side"},
    {2, "Polar Linear"},
    {3, "Polar Circular"},
};

template <class T, int n> constexpr int countOf(const T (&)[n]) {
    return n;
}

inline constexpr int settingCount = 4;

// By index: settingRecords[samplesProperty] is "Samples", and so on.
inline constexpr SettingRecord settingRecords[settingCount] = {
    {samplesProperty, "Samples", "Samples", "samples", SettingKind::count, 1024, 1, samplesLargestCount,
     sampleCountChoices, countOf(sampleCountChoices)},
    {normalizeProperty, "Normalize", "Normalize", "normalize", SettingKind::toggle, 1, 0, 1, normalizeChoices,
     countOf(normalizeChoices)},
    {smoothProperty, "Smooth", "Smoothing", "smoothing", SettingKind::fraction, 0.6, 0.0, 1.0, nullptr, 0},
    {chartTypeProperty, "Chart Type", "Chart Type", "chart_type", SettingKind::choice, 0, 0,
     countOf(chartTypeChoices) - 1, chartTypeChoices, countOf(chartTypeChoices)},
};

inline constexpr const SettingRecord& samplesSetting = settingRecords[samplesProperty];
inline constexpr const SettingRecord& normalizeSetting = settingRecords[normalizeProperty];
inline constexpr const SettingRecord& smoothSetting = settingRecords[smoothProperty];
inline constexpr const SettingRecord& chartTypeSetting = settingRecords[chartTypeProperty];

// The defaults in the types the signal path and the effect keep them in.
inline constexpr int defaultSampleCount = static_cast<int>(samplesSetting.defaultValue);
inline constexpr int defaultNormalize = static_cast<int>(normalizeSetting.defaultValue);
inline constexpr double defaultSmoothing = smoothSetting.defaultValue;
inline constexpr int defaultChartType = static_cast<int>(chartTypeSetting.defaultValue);

// The record of a parameter index, or null outside 0..3.
const SettingRecord* settingAt(int index);

// The record whose host name, or LV2 symbol, is exactly the text given; null for none.
const SettingRecord* settingNamed(const char* text);
const SettingRecord* settingWithSymbol(const char* symbol);

// The text of choice value v of a setting, or null when it has no such choice.
const char* settingChoiceText(const SettingRecord& setting, int32_t v);
