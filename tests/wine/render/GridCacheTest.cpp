// The grid cache: reused under the series while streaming over a clean cache, drawn and cached
// anew otherwise.
#include "tests/wine/render/RenderFixture.h"

using namespace render;

namespace {

constexpr uint32_t marker = 0xFF00FF; // painted into the cache behind the renderer's back
const RECT markedArea = {200, 100, 260, 130};

void markCache(ZRGraph2D& g) {
    HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
    FillRect(g.gridCacheDC, &markedArea, brush);
    DeleteObject(brush);
    GdiFlush();
}

} // namespace

struct CacheCase {
    const char* name;
    int liveUpdate;
    bool reset; // resetDrawing before the render
    bool cacheReused;
};

class GridCache : public RenderTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(GridCache, StreamingOverACleanCacheRestoresItOtherwiseRedraws) {
    const CacheCase& c = GetParam();
    auto g = makeCartesian(parent.hwnd);
    g->showGrid = 1;
    g->renderPlot(false); // not streaming: draws and caches
    ASSERT_EQ(0, g->gridDirty);
    markCache(*g);

    g->liveUpdate = c.liveUpdate;
    if (c.reset) g->resetDrawing();
    g->renderPlot(false);
    EXPECT_EQ(0, g->gridDirty);

    const uint32_t back = rgb(g->style->plotBackColor);
    const PixelImage shown = backBuffer(*g);
    const PixelImage cache = gridCache(*g);
    EXPECT_EQ(c.cacheReused ? marker : back, shown.at(230, 115)) << "back buffer";
    EXPECT_EQ(c.cacheReused ? marker : back, cache.at(230, 115)) << "cache";
    // Grid lines come back either way (x = 0 is column 240).
    EXPECT_EQ(rgb(g->style->gridColor), shown.at(240, 150));
}

INSTANTIATE_TEST_SUITE_P(States, GridCache,
                         ::testing::Values(CacheCase{"StreamingClean", 1, false, true},
                                           CacheCase{"StreamingAfterReset", 1, true, false},
                                           CacheCase{"Stopped", 0, false, false},
                                           CacheCase{"StoppedAfterReset", 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cached picture holds background and grid only: series, tick marks and frame stay out of it.
using GridCacheContents = RenderTest;

TEST_F(GridCacheContents, HoldsNeitherSeriesNorTickMarksNorFrame) {
    auto g = makeCartesian(parent.hwnd);
    g->style->frameColor = 0xFFFF8000;
    addPoints(*g, Dot, {0.13}, {0.37});
    g->resetDrawing();
    g->renderPlot(false);
    const PixelImage cache = gridCache(*g);
    const uint32_t back = rgb(g->style->plotBackColor);
    EXPECT_TRUE(blockHasColour(cache, 266, 73, back)) << "dot";
    EXPECT_EQ(back, cache.at(140, 206)) << "tick mark";
    EXPECT_EQ(back, cache.at(240, 10)) << "frame";
    EXPECT_TRUE(blockHasColour(backBuffer(*g), 266, 73, 0xFF00FF00)) << "the dot is in the picture";
}

// A resize gives the surfaces new bitmaps and marks the cache stale: the next streaming render
// must show the plot background, neither the fresh bitmap's black nor the old marks.
TEST_F(GridCacheContents, ResizeRebuildsItBeforeStreamingReusesIt) {
    auto g = makeCartesian(parent.hwnd);
    g->liveUpdate = 1;
    g->renderPlot(false);
    markCache(*g);

    SetWindowPos(g->hwnd, nullptr, 0, 0, clientWidth, clientHeight + 10, SWP_NOMOVE | SWP_NOZORDER);
    pumpMessages();
    ASSERT_EQ(220, g->plotRect.bottom) << "the layout followed the new size";
    g->renderPlot(false);

    const PixelImage shown = readSurface(g->backBufferDC, clientWidth, clientHeight + 10);
    EXPECT_EQ(rgb(g->style->plotBackColor), shown.at(230, 115));
    EXPECT_EQ(rgb(g->style->plotBackColor), shown.at(300, 200));
}
