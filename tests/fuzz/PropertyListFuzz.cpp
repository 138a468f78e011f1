// Fuzz target: the host's reading of property records (any bytes an effect might hand over) and
// its command-line settings ("NAME=VALUE") against the effect's four properties plus the fuzzed
// one. Whatever decodes must be bounded; whatever parses must be a value the property allows.
//
// Input: u16 payload size (taken modulo 2048), the payload, then the assignment text.

#include "PropertyPayloads.h"
#include "scopehost/hostlib/PropertyList.h"
#include "scopehost/hostlib/TextMatch.h"
#include "tests/fuzz/FuzzInput.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The effect's own four, decoded once.
std::vector<HostProperty> effectProperties() {
    std::vector<HostProperty> properties;
    for (const std::vector<uint8_t>& payload : payloads::all()) {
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
