// The effect's host properties as the host learns them from registerProperty, and the
// command line's "NAME=VALUE" settings turned into the values setParameter takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the host's callback copies from one registerProperty call (the records live only for
// the call): the 300-byte PropertyInfo; then, when it names one, the constraint record as long
// as its size field says; then, for a choice list, its entries (288 bytes each) and after them
// each entry's 32-bit value as read through the entry's address.
const size_t propertyInfoBytes = 300;
const size_t choiceEntryBytes = 288;

enum ConstraintKind : int32_t {
    noConstraint = 0,
    rangeConstraint = 1,
    choiceConstraint = 2,
    switchConstraint = 4,
};

struct PropertyChoice {
    std::string text;
    int32_t value = 0;
};

struct HostProperty {
    std::string name;
    int32_t index = 0;
    int32_t typeCode = 0;
    int32_t valueSize = 0; // 4: a 32-bit integer, 8: a double
    int32_t constraint = noConstraint;
    double lower = 0.0, upper = 0.0;     // rangeConstraint
    std::string onText, offText;         // switchConstraint: on is 1, off is 0 for this host
    std::vector<PropertyChoice> choices; // choiceConstraint, in the effect's order
    // Whole numbers the effect takes beyond its offered choices (the records cannot say so;
    // the host knows it of its effect).
    bool alsoWhole = false;
    int32_t wholeLowest = 0, wholeHighest = 0;
};

// False with a reason for a payload too short for what it claims.
bool decodeProperty(const std::vector<uint8_t>& payload, HostProperty& property, std::string& error);

// A value ready for setParameter: a pointer to `integer` or to `number`, by the property's size.
struct PropertyValue {
    int32_t index = 0;
    bool isDouble = false;
    int32_t integer = 0;
    double number = 0.0;
};

// "Samples=2048", "Chart Type=Polar Circular", "Smooth=0.3", "Normalize=OFF", "0=2048": the
// property by name (any letter case) or by index; choices by their text or their value (or a
// whole number in the property's extra range), switches by their texts or 1 and 0, ranges as a
// number within the range. False with a
// one-line reason naming what would be accepted.
bool parsePropertyAssignment(const std::string& text, const std::vector<HostProperty>& properties,
                             PropertyValue& value, std::string& error);

// One line on the property: `Samples (0): one of 8192, 4096, ...`.
std::string describeProperty(const HostProperty& property);
// A value as a user would name it: the choice text, ON or OFF, or the number.
std::string describeValue(const HostProperty& property, int32_t integer, double number);
