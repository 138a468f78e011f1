#pragma once

// The effect's four property records as the host's callback copies them: info, constraint, and
// for a choice its entries followed by the values they point at.
#include <cstdint>
#include <cstring>
#include <vector>

#include "effect/settings/PropertyDescriptions.h"

namespace payloads {

template <typename T> void append(std::vector<uint8_t>& out, const T& record) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    out.insert(out.end(), p, p + sizeof record);
}

inline std::vector<uint8_t> smooth() {
    PropertyInfo info;
    RangeInfo range;
    fillSmoothProperty(info, range, 0x1000);
    std::vector<uint8_t> out;
    append(out, info);
    append(out, range);
    return out;
}

inline std::vector<uint8_t> normalize() {
    PropertyInfo info;
    SwitchInfo sw;
    fillNormalizeProperty(info, sw, 0x1000);
    std::vector<uint8_t> out;
    append(out, info);
    append(out, sw);
    return out;
}

constexpr HostAddress tableAddresses[7] = {0x2000, 0x2004, 0x2008, 0x200C, 0x2010, 0x2014, 0x2018};
constexpr int32_t sampleTable[7] = {128, 256, 512, 1024, 2048, 4096, 8192};
constexpr int32_t chartTable[4] = {0, 1, 2, 3};

template <int Count, typename Fill> std::vector<uint8_t> choice(Fill fill, const int32_t (&table)[Count]) {
    PropertyInfo info;
    ChoiceInfo choice;
    ChoiceEntry entries[Count];
    std::memset(entries, 0xCD, sizeof entries); // never zero-filled by the effect
    fill(info, choice, entries, 0x1000, 0x3000, tableAddresses);
    std::vector<uint8_t> out;
    append(out, info);
    append(out, choice);
    for (const ChoiceEntry& e : entries)
        append(out, e);
    for (const ChoiceEntry& e : entries)
        append(out, table[(e.value - tableAddresses[0]) / 4]);
    return out;
}

inline std::vector<uint8_t> samples() {
    return choice(fillSamplesProperty, sampleTable);
}
inline std::vector<uint8_t> chartType() {
    return choice(fillChartTypeProperty, chartTable);
}

// Smooth, Normalize, Samples, Chart Type.
inline std::vector<std::vector<uint8_t>> all() {
    return {smooth(), normalize(), samples(), chartType()};
}

} // namespace payloads
