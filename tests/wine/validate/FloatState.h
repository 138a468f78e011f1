// The floating-point control words a host expects to find unchanged after every call into an
// effect: the x87 control word (precision, rounding, exception masks) and the SSE MXCSR's control
// bits (exception masks, rounding, flush-to-zero, denormals-are-zero). MXCSR's six status flags
// are what arithmetic leaves behind and are not part of the contract.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct FloatState {
    uint16_t x87 = 0;
    uint32_t mxcsr = 0;
};

constexpr uint32_t mxcsrControlBits = 0xFFC0;

inline FloatState readFloatState() {
    FloatState s;
    __asm__ __volatile__("fnstcw %0" : "=m"(s.x87)::"memory");
    __asm__ __volatile__("stmxcsr %0" : "=m"(s.mxcsr)::"memory");
    return s;
}

inline void setFloatState(const FloatState& s) {
    __asm__ __volatile__("fclex\n\tfldcw %0" ::"m"(s.x87) : "memory");
    __asm__ __volatile__("ldmxcsr %0" ::"m"(s.mxcsr) : "memory");
}

inline bool sameControl(const FloatState& a, const FloatState& b) {
    return a.x87 == b.x87 && (a.mxcsr & mxcsrControlBits) == (b.mxcsr & mxcsrControlBits);
}

inline std::string describeFloatState(const FloatState& s) {
    char text[64];
    std::snprintf(text, sizeof text, "x87 0x%04X, MXCSR 0x%04X", s.x87, s.mxcsr & mxcsrControlBits);
    return text;
}
