#pragma once
// Host property records: the byte layouts the host reads through registerProperty.
// Every record holds host addresses as 32-bit words, so the layouts are identical on
// the 32-bit target and in native builds.

#include <cstddef>
#include <cstdint>

typedef uint32_t HostAddress; // an address as the host sees it; the target casts its pointers

// Parameter indices of getParameter, setParameter and stepParameter.
enum PropertyIndex : int32_t {
    samplesProperty = 0,
    normalizeProperty = 1,
    smoothProperty = 2,
    chartTypeProperty = 3,
};

const int propertyTextSize = 280;

// PropertyInfo.typeCode: the host's value types.
const int32_t integerType = 4;
const int32_t doubleType = 7;
const int32_t switchType = 9;

// The kind word that opens each constraint record.
const int32_t rangeKind = 1;
const int32_t choiceKind = 2;
const int32_t switchKind = 4;

// "Samples" lists the offered counts, and setParameter takes any whole count from 1 to this; the
// records cannot say so, so a host learns it here.
const int32_t samplesLargestCount = 32768;

struct PropertyInfo {
    char name[propertyTextSize];
    uint8_t flag; // always 1
    uint8_t unused[3];
    int32_t typeCode;
    int32_t valueSize;
    int32_t index;
    HostAddress constraint;
};

// Constraint of "Smooth".
struct RangeInfo {
    int32_t kind; // 1
    int32_t size; // 32
    uint8_t flag; // 1
    uint8_t unused[3];
    int32_t word; // 0
    double upper; // 1.0
    double lower; // 0.0
};

// Constraint of "Normalize".
struct SwitchInfo {
    int32_t kind; // 4
    int32_t size; // 572
    char onText[propertyTextSize];
    char offText[propertyTextSize];
    uint32_t reserved;
};

// Constraint of "Samples" and "Chart Type".
struct ChoiceInfo {
    int32_t kind; // 2
    int32_t size; // 16
    int32_t count;
    HostAddress entries; // first of count contiguous ChoiceEntry records
};

// Never zero-filled: only the text with its NUL and the value address are written.
struct ChoiceEntry {
    char text[propertyTextSize];
    HostAddress value; // a 32-bit value that lives as long as the effect
    uint8_t unused[4];
};

static_assert(sizeof(HostAddress) == 4, "host addresses are 32-bit");
static_assert(sizeof(PropertyInfo) == 300, "PropertyInfo layout");
static_assert(offsetof(PropertyInfo, name) == 0, "PropertyInfo layout");
static_assert(offsetof(PropertyInfo, flag) == 280, "PropertyInfo layout");
static_assert(offsetof(PropertyInfo, typeCode) == 284, "PropertyInfo layout");
static_assert(offsetof(PropertyInfo, valueSize) == 288, "PropertyInfo layout");
static_assert(offsetof(PropertyInfo, index) == 292, "PropertyInfo layout");
static_assert(offsetof(PropertyInfo, constraint) == 296, "PropertyInfo layout");
static_assert(sizeof(RangeInfo) == 32, "RangeInfo layout");
static_assert(offsetof(RangeInfo, kind) == 0, "RangeInfo layout");
static_assert(offsetof(RangeInfo, size) == 4, "RangeInfo layout");
static_assert(offsetof(RangeInfo, flag) == 8, "RangeInfo layout");
static_assert(offsetof(RangeInfo, word) == 12, "RangeInfo layout");
static_assert(offsetof(RangeInfo, upper) == 16, "RangeInfo layout");
static_assert(offsetof(RangeInfo, lower) == 24, "RangeInfo layout");
static_assert(sizeof(SwitchInfo) == 572, "SwitchInfo layout");
static_assert(offsetof(SwitchInfo, kind) == 0, "SwitchInfo layout");
static_assert(offsetof(SwitchInfo, size) == 4, "SwitchInfo layout");
static_assert(offsetof(SwitchInfo, onText) == 8, "SwitchInfo layout");
static_assert(offsetof(SwitchInfo, offText) == 288, "SwitchInfo layout");
static_assert(offsetof(SwitchInfo, reserved) == 568, "SwitchInfo layout");
static_assert(sizeof(ChoiceInfo) == 16, "ChoiceInfo layout");
static_assert(offsetof(ChoiceInfo, kind) == 0, "ChoiceInfo layout");
static_assert(offsetof(ChoiceInfo, size) == 4, "ChoiceInfo layout");
static_assert(offsetof(ChoiceInfo, count) == 8, "ChoiceInfo layout");
static_assert(offsetof(ChoiceInfo, entries) == 12, "ChoiceInfo layout");
static_assert(sizeof(ChoiceEntry) == 288, "ChoiceEntry layout");
static_assert(offsetof(ChoiceEntry, text) == 0, "ChoiceEntry layout");
static_assert(offsetof(ChoiceEntry, value) == 280, "ChoiceEntry layout");
