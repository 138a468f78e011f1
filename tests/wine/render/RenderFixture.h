// Render tests: graphs laid out so that the plot is 400 x 200 pixels at (40, 10) of a 480 x 240
// client, configured like the effect's charts, and the pixel checks that go with them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "graph/ZRGraph2D.h"
#include "graph/math/Angles.h"
#include "tests/wine/common/Pixels.h"

namespace render {

constexpr int clientWidth = 480, clientHeight = 240;
constexpr IRect standardPlot = {40, 10, 440, 210};
constexpr double circularXMax = 3 * pi / 8;

inline uint32_t rgb(uint32_t argb) {
    return argb & 0xFFFFFF;
}
inline int red(uint32_t c) {
    return (c >> 16) & 0xFF;
}
inline int green(uint32_t c) {
    return (c >> 8) & 0xFF;
}
inline int blue(uint32_t c) {
    return c & 0xFF;
}

// Every channel within tolerance of the expected colour.
inline bool closeTo(uint32_t got, uint32_t want, int tolerance) {
    return std::abs(red(got) - red(want)) <= tolerance && std::abs(green(got) - green(want)) <= tolerance &&
           std::abs(blue(got) - blue(want)) <= tolerance;
}

// Bands that put the plot at plot inside the client; the rest goes to the margins, or is split
// between margin and axis band when axisBands is set.
void placePlot(ZRGraph2D& graph, const IRect& plot, bool axisBands);

// Lissajous-like: cartesian, both ranges -1..1, point style, fastDrawing, no grid, no labels
// unless a test asks.
std::unique_ptr<ZRGraph2D> makeCartesian(HWND parent, const IRect& plot = standardPlot, double xLo = -1,
                                         double xHi = 1, double yLo = -1, double yHi = 1);

// The circular chart, with fastDrawing: polar, angles -45..225 degrees, x -3pi/8..3pi/8, y 0..1, "L", "C",
// "R".
std::unique_ptr<ZRGraph2D> makeCircular(HWND parent, double xLo = -circularXMax, double xHi = circularXMax);

// One series of the given points.
void addPoints(ZRGraph2D& graph, int shape, const std::vector<double>& xs, const std::vector<double>& ys,
               float width = 1.0f);

inline PixelImage backBuffer(const ZRGraph2D& g) {
    return readSurface(g.backBufferDC, clientWidth, clientHeight);
}
inline PixelImage gridCache(const ZRGraph2D& g) {
    return readSurface(g.gridCacheDC, clientWidth, clientHeight);
}

// Every pixel of the 3 x 3 block around the rounded point has the colour (within tolerance).
::testing::AssertionResult blockHasColour(const PixelImage& image, double x, double y, uint32_t want,
                                          int tolerance = 0);

// Screen point at pixel radius r and angle deg (counter-clockwise) around (cx, cy), moved by
// `across` pixels perpendicular to the ray, towards larger angles when positive.
void polarPixel(int cx, int cy, double r, double deg, double across, int& x, int& y);

// Bounding box of the pixels of `image` inside [left, right) x [top, bottom) that `isInk` accepts.
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (top + bottom) / 2.0; }
};
template <class IsInk>
InkBox findInk(const PixelImage& image, int left, int top, int right, int bottom, IsInk isInk) {
    InkBox box{right, bottom, left, top, 0};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (!image.inside(x, y) || !isInk(image.at(x, y))) continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box.count ? box : InkBox{};
}

inline bool brightInk(uint32_t c) {
    return red(c) > 0x80 || green(c) > 0x80 || blue(c) > 0x80;
}

// A shown parent, as the host shows the dialog: only then do graphs paint.
class RenderTest : public ::testing::Test {
  protected:
    TestParentWindow parent{640, 480};
};

} // namespace render

// Parameterised cases print as their name.
template <class Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(static_cast<const char*>(c.name), os) {
    return os << c.name;
}
