#pragma once

// Flush-to-zero and denormals-are-zero for one scope. A fading picture decays through the
// denormal range in the smoothing history, where SSE arithmetic is many times slower; the host's
// own floating-point state is given back on the way out.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <xmmintrin.h>

struct DenormalGuard {
    static constexpr unsigned int flushToZeroBit = 0x8000;
    static constexpr unsigned int denormalsAreZeroBit = 0x0040;

    DenormalGuard() noexcept : saved(_mm_getcsr()) {
        _mm_setcsr(saved | flushToZeroBit | denormalsAreZeroBit);
    }
    ~DenormalGuard() { _mm_setcsr(saved); }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

    unsigned int saved;
};
#else
// No SSE control register on this target: nothing to switch.
struct DenormalGuard {
    DenormalGuard() noexcept {}
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;
};
#endif
