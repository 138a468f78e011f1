/*
 * Checks that a DenormalGuard sets both flush bits of the SSE control register while it lives, and
 * that its destructor puts back the value it found, also when guards nest.
 */
#include "effect/dsp/DenormalGuard.h"

#include <gtest/gtest.h>

#include <limits>

#if defined(__SSE2__)
namespace {

constexpr unsigned int flushBits = DenormalGuard::flushToZeroBit | DenormalGuard::denormalsAreZeroBit;

double halve(double x) {
    volatile double v = x; // keeps the arithmetic at run time
    return v * 0.5;
}

TEST(DspDenormalGuard, FlushesInsideAndRestoresTheCallersStateExactly) {
    const unsigned int saved = _mm_getcsr();
    const unsigned int callers = (saved & ~flushBits) | 0x4000u; // rounding down, say
    _mm_setcsr(callers);
    unsigned int inside, nested, afterNested;
    double tinyInside;
    {
        DenormalGuard guard;
        inside = _mm_getcsr();
        tinyInside = halve(1e-310);
        {
            DenormalGuard again;
            nested = _mm_getcsr();
        }
        afterNested = _mm_getcsr();
    }
    const unsigned int after = _mm_getcsr();
    const double tinyAfter = halve(1e-310);
    // Restored before the expectations, so that they run with the register as the test found it.
    _mm_setcsr(saved);

    EXPECT_EQ(inside, callers | flushBits);
    EXPECT_EQ(nested, inside);
    EXPECT_EQ(afterNested, inside);
    EXPECT_EQ(after, callers);
    EXPECT_EQ(tinyInside, 0.0);
    // Half of 1e-310 is still a representable denormal, so it is lost only under flushing.
    EXPECT_GT(tinyAfter, 0.0);
}

} // namespace
#endif
