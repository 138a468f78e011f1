// Fuzz target: the host's reading of property records (any bytes an effect might hand over) and
// its command-line settings ("NAME=VALUE") against the effect's four properties plus the fuzzed
// one. Whatever decodes must be bounded; whatever parses must be a value the property allows.
//
// Input: u16 payload size (taken modulo 2048), the payload, then the assignment text.

#include "effect/core/PropertyRecords.h"
#include "tests/fuzz/FuzzInput.h"
#include "tools/core/PropertyList.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <typename T> void append(std::vector<uint8_t>& out, const T& record) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    out.insert(out.end(), p, p + sizeof record);
}

const HostAddress tableAddresses[7] = {0x2000, 0x2004, 0x2008, 0x200C, 0x2010, 0x2014, 0x2018};

// A choice payload as the host's callback copies it: info, constraint, entries, entry values.
template <int Count, typename Fill>
std::vector<uint8_t> choicePayload(Fill fill, const int32_t (&table)[Count]) {
    PropertyInfo info;
    ChoiceInfo choice;
    ChoiceEntry entries[Count];
    std::memset(entries, 0xCD, sizeof entries);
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

// The effect's own four, decoded once.
std::vector<HostProperty> effectProperties() {
    static const int32_t sampleTable[7] = {128, 256, 512, 1024, 2048, 4096, 8192};
    static const int32_t chartTable[4] = {0, 1, 2, 3};
    std::vector<std::vector<uint8_t>> payloads;
    {
        PropertyInfo info;
        RangeInfo range;
        fillSmoothProperty(info, range, 0x1000);
        std::vector<uint8_t> out;
        append(out, info);
        append(out, range);
        payloads.push_back(out);
    }
    {
        PropertyInfo info;
        SwitchInfo sw;
        fillNormalizeProperty(info, sw, 0x1000);
        std::vector<uint8_t> out;
        append(out, info);
        append(out, sw);
        payloads.push_back(out);
    }
    payloads.push_back(choicePayload(fillSamplesProperty, sampleTable));
    payloads.push_back(choicePayload(fillChartTypeProperty, chartTable));

    std::vector<HostProperty> properties;
    for (const std::vector<uint8_t>& payload : payloads) {
        HostProperty p;
        std::string error;
        FUZZ_CHECK(decodeProperty(payload, p, error));
        properties.push_back(p);
    }
    return properties;
}

FUZZ_UNTRACED void checkDecoded(const HostProperty& p) {
    FUZZ_CHECK(p.name.size() < 281);
    FUZZ_CHECK(p.onText.size() < 281 && p.offText.size() < 281);
    FUZZ_CHECK(p.choices.size() <= 64);
    for (const PropertyChoice& c : p.choices)
        FUZZ_CHECK(c.text.size() < 281);
    FUZZ_CHECK(describeProperty(p).size() >= p.name.size());
    describeValue(p, 0, 0.0);
    describeValue(p, 1, std::nan(""));
}

// A parsed value is one the property allows.
FUZZ_UNTRACED void checkValue(const HostProperty& p, const PropertyValue& v) {
    FUZZ_CHECK(v.index == p.index);
    FUZZ_CHECK(v.isDouble == (p.valueSize == 8));
    FUZZ_CHECK(p.valueSize == 4 || p.valueSize == 8);
    switch (p.constraint) {
    case choiceConstraint: {
        bool listed = false;
        for (const PropertyChoice& c : p.choices)
            listed = listed || c.value == v.integer;
        FUZZ_CHECK(listed);
        break;
    }
    case switchConstraint:
        FUZZ_CHECK(v.integer == 0 || v.integer == 1);
        break;
    case rangeConstraint:
        if (v.isDouble) {
            FUZZ_CHECK(std::isfinite(v.number));
            FUZZ_CHECK(v.number >= std::fmin(p.lower, p.upper) && v.number <= std::fmax(p.lower, p.upper));
        }
        break;
    default:
        if (v.isDouble) FUZZ_CHECK(std::isfinite(v.number));
        break;
    }
}

std::string trimmed(const std::string& s) {
    size_t a = 0, e = s.size();
    while (a < e && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (e > a && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(a, e - a);
}

bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The property an accepted assignment must have meant: by name in any letter case, else by index.
const HostProperty* namedProperty(const std::string& assignment,
                                  const std::vector<HostProperty>& properties) {
    const std::string key = trimmed(assignment.substr(0, assignment.find('=')));
    for (const HostProperty& p : properties)
        if (sameText(p.name, key)) return &p;
    for (const HostProperty& p : properties)
        if (!key.empty() && std::to_string(p.index) == key) return &p;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<HostProperty> effect = effectProperties();
    FuzzInput in(data, size);
    const size_t payloadSize = in.u16() % 2048;
    std::vector<uint8_t> payload;
    payload.reserve(payloadSize);
    for (size_t i = 0; i < payloadSize; ++i)
        payload.push_back(in.u8());
    payload.shrink_to_fit(); // exact size, so a read past the record is caught
    const std::string assignment(reinterpret_cast<const char*>(data + in.pos), size - in.pos);

    std::vector<HostProperty> properties = effect;
    HostProperty decoded;
    std::string error;
    if (decodeProperty(payload, decoded, error)) {
        checkDecoded(decoded);
        properties.push_back(decoded);
    } else {
        FUZZ_CHECK(!error.empty());
    }

    PropertyValue value;
    error.clear();
    if (parsePropertyAssignment(assignment, properties, value, error)) {
        const HostProperty* p = namedProperty(assignment, properties);
        // An index may be written with a sign or leading zeros ("+2", "002"): the first with it.
        for (size_t i = 0; !p && i < properties.size(); ++i)
            if (properties[i].index == value.index) p = &properties[i];
        FUZZ_CHECK(p != nullptr);
        checkValue(*p, value);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
