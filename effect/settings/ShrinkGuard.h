#pragma once
// Whether the settings window asks again for its size after a window manager shrank its frame
// below the minimum. Wine gives a manager no minimum size for a resizable window, so a manager
// may shrink the frame while the window inside keeps its size; asking again brings the frame
// back. A drag shrinks it to a new size at each step, and every step is answered. Only a manager
// that answers each correction at once with the same shrink again (a tiling one, which keeps the
// window in its tile) is left alone, after a few tries, until it asks for another size. Dialog
// thread.

#include <cstdint>

struct ShrinkGuard {
    int width = 0, height = 0;  // the last shrink answered
    uint32_t correctedAtMs = 0; // when it was answered
    int insisted = 0;           // the same shrink again, each time right after its correction
};

// The same shrink this soon after its correction is the manager insisting.
const uint32_t insistingWithinMs = 250;
// How often the same shrink, come again at once, is answered before the manager is left alone.
const int correctionsForInsisting = 3;

// A frame size the manager gave (any size; those at the minimum or above need no correction),
// at nowMs (a millisecond clock that may wrap). True when the window should ask for its size again.
bool correctShrink(ShrinkGuard& guard, int width, int height, int minWidth, int minHeight, uint32_t nowMs);
