// How the platform's GDI+ rasterises an aliased 6 x 6 dot and a one-pixel solid line, measured
// once per process on a scratch surface, so that markers can be written straight into the back
// buffer with the same pixels. Where a measurement does not hold, that marker keeps GDI+.
#pragma once

#include <cstdint>

#include "graph/math/PixelRaster.h"

struct MarkerPixelRules {
    bool dots = false;  // the stamps reproduce GDI+'s dots
    bool lines = false; // drawThinLine reproduces GDI+'s lines
    DotStamps stamps;
    uint32_t dotTopByte = 0, lineTopByte = 0; // what GDI+ leaves in a pixel's top byte
};

// Measured on first use, on any thread; GDI+ must be running.
const MarkerPixelRules& markerPixelRules();

// The pixel word GDI+ writes for an opaque colour.
inline uint32_t markerPixel(uint32_t argb, uint32_t topByte) {
    return (argb & 0x00FFFFFFu) | topByte;
}
