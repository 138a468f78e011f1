/*
 * Turns the byte records that describe an effect's properties into HostProperty values, and uses
 * these to read settings and to word messages. decodeProperty checks each size a record claims
 * before reading by it, since the small readers i32, f64 and text check no bounds.
 * parsePropertyAssignment splits a setting, finds its property and lets parseValueFor apply the
 * constraint; describeProperty and describeValue put the same constraints into words. Failures
 * come back as false with a message.
 */
#include "scopehost/hostlib/PropertyList.h"
#include "scopehost/hostlib/NumberText.h"
#include "scopehost/hostlib/TextMatch.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const size_t textBytes = 280;

int32_t i32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    // Lowest byte first: 01 02 00 00 gives 513. The caller makes sure that four bytes are there.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | b[at + i];
    return static_cast<int32_t>(v);
}

double f64(const std::vector<uint8_t>& b, size_t at) {
    double v;
    // Copied rather than cast, as the offset need not be aligned for a double.
    std::memcpy(&v, &b[at], sizeof v);
    return v;
}

// A fixed text field: up to its NUL, or all of it when the NUL is missing.
std::string text(const std::vector<uint8_t>& b, size_t at) {
    size_t n = 0;
    while (n < textBytes && b[at + n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(&b[at]), n);
}

bool parseInteger(const std::string& s, int32_t& out) {
    return parseWholeNumber(s, INT32_MIN, INT32_MAX, out);
}

std::string number(double v) {
    char buf[40];
    // Six significant digits, for messages: 0.1234567 shows as 0.123457.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string choiceList(const HostProperty& p) {
    std::string out;
    for (size_t i = 0; i < p.choices.size(); ++i) {
        const PropertyChoice& c = p.choices[i];
        if (i) out += ", ";
        // A choice whose text is its own value is shown once, as 1024; others show both, as "Hann"
        // (2).
        if (c.text == std::to_string(c.value))
            out += c.text;
        else
            out += "\"" + c.text + "\" (" + std::to_string(c.value) + ")";
    }
    return out;
}

std::string wholeRange(const HostProperty& p) {
    return "a whole number from " + std::to_string(p.wholeLowest) + " to " + std::to_string(p.wholeHighest);
}

const HostProperty* findProperty(const std::string& key, const std::vector<HostProperty>& properties) {
    // Names go before indexes, so a property named "3" wins over the one with index 3. Among equal
    // names the first wins.
    for (const HostProperty& p : properties)
        if (sameText(p.name, key)) return &p;
    int32_t index;
    if (parseInteger(key, index))
        for (const HostProperty& p : properties)
            if (p.index == index) return &p;
    return nullptr;
}

bool parseValueFor(const HostProperty& p, const std::string& v, PropertyValue& out, std::string& error) {
    out.index = p.index;
    out.isDouble = p.valueSize == 8;
    switch (p.constraint) {
    case choiceConstraint:
        // Texts are tried before values: if the choice "1024" stands for 10, typing 1024 gives 10.
        for (const PropertyChoice& c : p.choices)
            if (sameText(c.text, v)) {
                out.integer = c.value;
                return true;
            }
        if (parseInteger(v, out.integer)) {
            for (const PropertyChoice& c : p.choices)
                if (c.value == out.integer) return true;
            // With alsoWhole, a number that is not among the choices still passes if it lies
            // within the whole range, ends included.
            if (p.alsoWhole && out.integer >= p.wholeLowest && out.integer <= p.wholeHighest) return true;
        }
        error =
            p.name + " takes " +
            (p.alsoWhole ? wholeRange(p) + " (offered: " + choiceList(p) + ")" : "one of " + choiceList(p)) +
            ", not '" + v + "'";
        return false;
    case switchConstraint:
        // "1" and "0" work whatever the two texts are.
        if (sameText(v, p.onText) || v == "1")
            out.integer = 1;
        else if (sameText(v, p.offText) || v == "0")
            out.integer = 0;
        else {
            error = p.name + " takes " + p.onText + " or " + p.offText + ", not '" + v + "'";
            return false;
        }
        return true;
    case rangeConstraint: {
        // Sorted, so a record with its bounds the other way round still gives a usable range.
        const double lo = std::fmin(p.lower, p.upper), hi = std::fmax(p.lower, p.upper);
        double x;
        if (!parseFiniteNumber(v, x) || x < lo || x > hi) {
            error = p.name + " takes a number from " + number(lo) + " to " + number(hi) + ", not '" + v + "'";
            return false;
        }
        if (out.isDouble)
            out.number = x;
        else
            out.integer = static_cast<int32_t>(std::lround(x));
        return true;
    }
    default:
        if (out.isDouble ? parseFiniteNumber(v, out.number) : parseInteger(v, out.integer)) return true;
        error = p.name + " takes " + (out.isDouble ? "a number" : "a whole number") + ", not '" + v + "'";
        return false;
    }
}

} // namespace

bool decodeProperty(const std::vector<uint8_t>& b, HostProperty& p, std::string& error) {
    if (b.size() < propertyInfoBytes) {
        error = "property record of " + std::to_string(b.size()) + " bytes (300 expected)";
        return false;
    }
    // Starts from an empty property, so choices from an earlier decode do not linger. After a
    // later failure p may be partly filled.
    p = HostProperty();
    p.name = text(b, 0);
    p.typeCode = i32(b, 284);
    p.valueSize = i32(b, 288);
    p.index = i32(b, 292);
    if (b.size() < propertyInfoBytes + 8) return true; // no constraint record
    const size_t at = propertyInfoBytes;
    const int32_t kind = i32(b, at), size = i32(b, at + 4);
    // The size counts from the start of the constraint record and includes its 8-byte header.
    // Ruling out values below 8 first also keeps a negative size from turning huge in the cast.
    if (size < 8 || b.size() < at + static_cast<size_t>(size)) {
        error = "constraint record of " + p.name + " claims " + std::to_string(size) + " bytes";
        return false;
    }
    p.constraint = kind;
    switch (kind) {
    case rangeConstraint:
        // A record too short for its kind breaks out to the shared error after the switch.
        if (size < 32) break;
        p.upper = f64(b, at + 16);
        p.lower = f64(b, at + 24);
        return true;
    case switchConstraint:
        // 568 is the 8-byte header and two text fields of 280 bytes.
        if (size < 568) break;
        p.onText = text(b, at + 8);
        p.offText = text(b, at + 8 + textBytes);
        return true;
    case choiceConstraint: {
        if (size < 16) break;
        const int32_t count = i32(b, at + 8);
        // The list follows the constraint record at its claimed size, which may exceed the 16
        // bytes read here: first the entries with the texts, then one 4-byte value for each.
        const size_t entries = at + static_cast<size_t>(size);
        // The count is bounded before it is multiplied, which keeps the product small; the 4 is
        // the entry's value. An empty list passes.
        if (count < 0 || count > 64 ||
            b.size() < entries + static_cast<size_t>(count) * (choiceEntryBytes + 4)) {
            error = "choice list of " + p.name + " claims " + std::to_string(count) + " entries";
            return false;
        }
        const size_t values = entries + static_cast<size_t>(count) * choiceEntryBytes;
        for (int32_t i = 0; i < count; ++i)
            p.choices.push_back({text(b, entries + i * choiceEntryBytes), i32(b, values + 4 * i)});
        return true;
    }
    default:
        return true; // a kind this host does not know: the plain value still works
    }
    error = "constraint record of " + p.name + " is too short for its kind";
    return false;
}

bool parsePropertyAssignment(const std::string& assignment, const std::vector<HostProperty>& properties,
                             PropertyValue& value, std::string& error) {
    // Splits at the first '=', so the value may contain more of them.
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos) {
        error = "--set takes NAME=VALUE or INDEX=VALUE, not '" + assignment + "'";
        return false;
    }
    const std::string key = trimmed(assignment.substr(0, eq)), v = trimmed(assignment.substr(eq + 1));
    const HostProperty* p = findProperty(key, properties);
    if (!p) {
        std::string names;
        for (const HostProperty& q : properties)
            names += (names.empty() ? "" : ", ") + q.name;
        error = "the effect has no property '" + key + "' (it has " + (names.empty() ? "none" : names) + ")";
        return false;
    }
    // The value is handed on as a 32-bit integer or a double, so other sizes stop here, before any
    // parsing.
    if (p->valueSize != 4 && p->valueSize != 8) {
        error = p->name + " has " + std::to_string(p->valueSize) + "-byte values, which this host cannot set";
        return false;
    }
    return parseValueFor(*p, v, value, error);
}

std::string describeProperty(const HostProperty& p) {
    std::string line = p.name + " (" + std::to_string(p.index) + "): ";
    switch (p.constraint) {
    case choiceConstraint:
        // Where whole numbers are also taken, their range follows the choices.
        return line + "one of " + choiceList(p) + (p.alsoWhole ? "; or " + wholeRange(p) : "");
    case switchConstraint:
        return line + p.onText + " or " + p.offText;
    case rangeConstraint:
        return line + "from " + number(std::fmin(p.lower, p.upper)) + " to " +
               number(std::fmax(p.lower, p.upper));
    default:
        return line + (p.valueSize == 8 ? "a number" : "a whole number");
    }
}

std::string describeValue(const HostProperty& p, int32_t integer, double value) {
    // The value size decides which argument counts: integer is ignored for 8-byte properties, and
    // value for the others.
    if (p.valueSize == 8) return number(value);
    if (p.constraint == choiceConstraint)
        for (const PropertyChoice& c : p.choices)
            if (c.value == integer) return c.text;
    if (p.constraint == switchConstraint) {
        if (integer == 1) return p.onText;
        if (integer == 0) return p.offText;
    }
    // Also reached by a choice value that is not listed and a switch value other than 0 or 1,
    // which appear as plain numbers.
    return std::to_string(integer);
}
