/*
 * Decides, for one reported frame size, whether to correct it, remembering the last answer in the
 * caller's guard.
 */
#include "effect/settings/ShrinkGuard.h"

bool correctShrink(ShrinkGuard& guard, int width, int height, int minWidth, int minHeight, uint32_t nowMs) {
    if (width >= minWidth && height >= minHeight) return false;
    const bool again = width == guard.width && height == guard.height;
    // Unsigned subtraction survives a clock wrap: 0x00000010 - 0xFFFFFFF0 gives 32 ms.
    if (again && nowMs - guard.correctedAtMs <= insistingWithinMs) {
        // The first answer plus three quick repeats are corrected; the fourth quick repeat is
        // refused.
        if (guard.insisted >= correctionsForInsisting) return false;
        ++guard.insisted;
    } else if (!again) {
        guard.insisted = 0;
    }
    guard.width = width;
    guard.height = height;
    guard.correctedAtMs = nowMs;
    return true;
}
