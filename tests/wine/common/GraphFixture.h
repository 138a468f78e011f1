// Graph tests: graphs built directly (linked statically) on a shown parent, the boxes of their
// layout regions, and the ink that drawing left in a surface.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graph/ZRGraph2D.h"
#include "tests/wine/common/Pixels.h"

// Bounding box of a layout region as GDI reports it; empty for an empty region.
inline RECT regionBox(const ZRGraph2D& graph, LayoutRegion which) {
    RECT box = {0, 0, 0, 0};
    GpGraphics* graphics = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    GdipCreateFromHDC(dc, &graphics);
    HRGN handle = nullptr;
    if (graphics && graph.regions[which].region)
        GdipGetRegionHRgn(graph.regions[which].region, graphics, &handle);
    if (handle) {
        GetRgnBox(handle, &box);
        DeleteObject(handle);
    }
    if (graphics) GdipDeleteGraphics(graphics);
    DeleteDC(dc);
    return box;
}

inline bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The composed picture, read from the back buffer (client size).
inline PixelImage backBuffer(const ZRGraph2D& graph) {
    return readSurface(graph.backBufferDC, graph.clientRect.right, graph.clientRect.bottom);
}

// Bounding box [left, right) x [top, bottom) of the pixels inside within that differ from background.
struct Ink {
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    double sumX = 0, sumY = 0; // of the ink pixels' centres
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (top + bottom) / 2.0; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    double meanX() const { return count ? sumX / count : 0; }
    double meanY() const { return count ? sumY / count : 0; }
};

inline Ink findInk(const PixelImage& image, uint32_t background, const RECT& within) {
    Ink ink;
    ink.left = within.right;
    ink.top = within.bottom;
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x) {
            if (!image.inside(x, y) || image.at(x, y) == (background & 0xFFFFFF)) continue;
            ++ink.count;
            ink.sumX += x + 0.5;
            ink.sumY += y + 0.5;
            if (x < ink.left) ink.left = x;
            if (y < ink.top) ink.top = y;
            if (x + 1 > ink.right) ink.right = x + 1;
            if (y + 1 > ink.bottom) ink.bottom = y + 1;
        }
    if (ink.count == 0) ink = Ink();
    return ink;
}

// A parent shown on screen, as the host shows the dialog: only then do graphs paint.
class GraphTest : public ::testing::Test {
  protected:
    template <class Graph = ZRGraph2D>
    std::unique_ptr<Graph> makeGraph(int width = 400, int height = 300, HWND parentWindow = nullptr) {
        auto graph = std::make_unique<Graph>(GetModuleHandleA(nullptr), "test graph",
                                             parentWindow ? parentWindow : parent.hwnd, width, height);
        pumpMessages();
        return graph;
    }
    TestParentWindow parent{640, 480};
};
