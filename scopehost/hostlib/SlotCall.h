// Calls an effect operation the way a host does: by slot index through the object's
// table, as a raw __thiscall function pointer. Never a C++ virtual call, which would
// hide a wrong table layout.
#pragma once

#include <cstdint>

namespace hostlib {

template <typename R = int32_t, typename... A> R callSlot(void* effect, int slot, A... args) {
    typedef R(__thiscall * Fn)(void*, A...);
    void** table = *static_cast<void***>(effect);
    return reinterpret_cast<Fn>(table[slot])(effect, args...);
}

inline void* slotAddress(void* effect, int slot) {
    return (*static_cast<void***>(effect))[slot];
}

// Slot numbers of the effect interface, as hosts know them.
enum Slot : int {
    slotDestructor = 0,
    slotGetName = 1,
    slotStart = 2,
    slotProcess = 3,
    slotStop = 4,
    slotGetPinName = 5,
    slotForward129 = 6,
    slotForward130 = 7,
    slotForward2 = 8,
    slotForward3 = 9,
    slotSetParameter = 10,
    slotGetParameter = 11,
    slotGetStreamFormat = 12,
    slotGetWindow = 13,
    slotReserved14 = 14,
    slotReserved15 = 15,
    slotReserved16 = 16,
    slotReserved17 = 17,
    slotReserved18 = 18,
    slotSetBlockLength1 = 19,
    slotSetBlockLength = 20,
    slotReserved21 = 21,
    slotReserved22 = 22,
    slotReserved23 = 23,
    slotStepParameter = 24,
    slotRegisterProperties = 25,
};

} // namespace hostlib
