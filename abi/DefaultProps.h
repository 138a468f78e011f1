// Records the host reads before any effect instance exists.
#pragma once

#include <cstddef>
#include <cstdint>

// Filled by ZRMOKSDefProps; the host owns it, the third word stays as the host set it.
struct DefaultProps {
    int32_t inputs;  // 2
    int32_t outputs; // 2
    int32_t hostWord;
    int32_t word12; // 7
    int32_t word16; // 1
};
static_assert(sizeof(DefaultProps) == 20, "host record");
static_assert(offsetof(DefaultProps, word12) == 12, "host record");

constexpr int effectNameSize = 12;
constexpr const char effectName[] = "Lumivector";
constexpr int32_t effectCode = 75;

// Fills the host's fixed 12-byte name field: the name, then NULs, nothing beyond.
void copyEffectName(char* field);
