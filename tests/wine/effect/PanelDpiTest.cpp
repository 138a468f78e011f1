// The panel and the charts at the display's DPI: laid out in pixels at 96 DPI, everything scales
// with it, so that the controls, their text, the minimum size and the charts' bands grow
// together. The test run has 96 DPI; tests/scripts/dpi-prefix.sh runs these at 120, 144 and 192.
#include <cstdio>
#include <string>

#include "graph/ZRGraph2D.h"
#include "tests/wine/common/EffectFixture.h"
#include "tests/wine/common/Pixels.h"

namespace {

int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// A pixel count laid out at 96 DPI, at this display's DPI.
int at(int pixelsAt96) {
    return MulDiv(pixelsAt96, screenDpi(), 96);
}

constexpr uint32_t panelGrey = 0x373737; // behind the charts' margins and axis bands

// Pixels of a row or column span that are not the bands' grey: text reaching that line.
int inkInRow(const PixelImage& img, int y, int left, int right) {
    int ink = 0;
    for (int x = left; x < right; ++x)
        ink += img.at(x, y) != panelGrey;
    return ink;
}
int inkInColumn(const PixelImage& img, int x, int top, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        ink += img.at(x, y) != panelGrey;
    return ink;
}
// Rows of [top, bottom) with ink: the height a text covers there.
int inkRows(const PixelImage& img, int top, int bottom, int left, int right) {
    int rows = 0;
    for (int y = top; y < bottom; ++y)
        rows += inkInRow(img, y, left, right) > 0;
    return rows;
}

} // namespace

class PanelDpiInside : public EffectInsideTest {
  protected:
    static RECT placed(HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

TEST_F(PanelDpiInside, ControlsTextAndMinimumScaleTogether) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    std::printf("display: %d DPI\n", screenDpi());

    RECT w;
    GetWindowRect(p->dialog, &w);
    EXPECT_EQ(at(500), w.right - w.left);
    EXPECT_EQ(at(490), w.bottom - w.top);

    // The text as high as the controls are: 14 of their 20 pixels at 96 DPI.
    LOGFONTA asked = {};
    ASSERT_TRUE(GetObjectA(p->controlFont, sizeof(asked), &asked));
    std::printf("panel font: \"%s\" at %ld px\n", asked.lfFaceName, static_cast<long>(asked.lfHeight));
    EXPECT_GE(asked.lfHeight, at(8));
    EXPECT_LE(asked.lfHeight, at(14));
    if (std::string(asked.lfFaceName) == "Palatino") {
        EXPECT_EQ(at(14), asked.lfHeight);
    }

    RECT client;
    GetClientRect(p->dialog, &client);
    const int W = client.right, H = client.bottom;
    struct Case {
        const char* name;
        HWND control;
        int x, up, width, height; // at 96 DPI: x from the left, negative from the right; up from the bottom
    } cases[] = {
        {"normalizeButton", p->normalizeButton, 10, 23, 65, 20},
        {"chartTypeCombo", p->chartTypeCombo, 85, 25, 125, 0},
        {"samplesCombo", p->samplesCombo, -90, 25, 80, 0},
        {"smoothingEdit", p->smoothingEdit, -140, 24, 40, 20},
        {"smoothingLabel", p->smoothingLabel, -203, 21, 60, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = placed(c.control);
        EXPECT_EQ(c.x < 0 ? W + at(c.x) : at(c.x), r.left);
        EXPECT_EQ(H - at(c.up), r.top);
        EXPECT_EQ(at(c.width), r.right - r.left);
        if (c.height) { // a list's closed height follows its font
            EXPECT_EQ(at(c.height), r.bottom - r.top);
        }
    }
    RECT graph;
    GetClientRect(p->currentGraph->hwnd, &graph);
    EXPECT_EQ(H - at(30), graph.bottom);

    MINMAXINFO info = {};
    info.ptMaxTrackSize = {8000, 8000};
    SendMessageA(p->dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(at(436), info.ptMinTrackSize.x);
    EXPECT_EQ(at(421), info.ptMinTrackSize.y);
    SetWindowPos(p->dialog, nullptr, 0, 0, 250, 200, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(p->dialog, &w);
    EXPECT_EQ(at(436), w.right - w.left);
    EXPECT_EQ(at(421), w.bottom - w.top);
    RECT drag = {0, 0, 300, 300};
    SendMessageA(p->dialog, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&drag));
    EXPECT_EQ(at(436), drag.right);
    EXPECT_EQ(at(421), drag.bottom);
}

// Every chart's texts lie whole inside their bands: the title, the captions and the tick labels
// leave the bands' outer lines grey, and nothing reaches the chart's edges, the panel's strip
// below included.
TEST_F(PanelDpiInside, ChartTextsAreWhole) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    for (int chart = 0; chart < chartTypeCount; ++chart) {
        SCOPED_TRACE(chartTypeName(chart));
        setInt(e, 3, chart);
        pumpMessages();
        ZRGraph2D* g = p->currentGraph;
        ASSERT_NE(nullptr, g);
        const int W = g->clientRect.right, H = g->clientRect.bottom;
        const PixelImage img = readSurface(g->backBufferDC, W, H);
        ASSERT_EQ(W, img.width);
        const BandSizes& b = g->bands;
        const int top = b.topMargin, bottom = H - b.bottomMargin, left = b.leftMargin;

        EXPECT_EQ(0, inkInRow(img, 0, 0, W)) << "a text reaches the top edge";
        EXPECT_EQ(0, inkInRow(img, H - 1, 0, W)) << "a text reaches the bottom edge, by the panel";
        EXPECT_EQ(0, inkInColumn(img, 0, 0, H)) << "a text reaches the left edge";
        EXPECT_EQ(0, inkInColumn(img, W - 1, 0, H)) << "a text reaches the right edge";
        // The title, whole in the top margin.
        // Under the title's own columns (the y labels stand centred on the plot's top edge, beside it).
        int titleLeft = W, titleRight = 0;
        for (int x = 0; x < W; ++x)
            if (inkInColumn(img, x, 0, top / 2) > 0) {
                titleLeft = titleLeft < x ? titleLeft : x;
                titleRight = x + 1;
            }
        EXPECT_EQ(0, inkInRow(img, top - 1, titleLeft, titleRight)) << "the title reaches below its band";
        EXPECT_GT(inkRows(img, 0, top, 0, W), at(6)) << "no title";
        if (chart == PolarCircular) continue; // its labels stand round the sector, inside the plot
        // The x labels, whole above the bottom margin; the x caption, whole inside it.
        EXPECT_EQ(0, inkInRow(img, bottom - 1, left, W - b.rightMargin)) << "the x labels reach the margin";
        EXPECT_EQ(0, inkInRow(img, bottom, 0, W)) << "a text crosses into the bottom margin's top";
        EXPECT_GT(inkRows(img, bottom - b.bottomAxisBand, bottom, left, W), at(5)) << "no x labels";
        if (chart == PolarLinear) continue; // no captions
        EXPECT_GT(inkRows(img, bottom, H, 0, W), at(6)) << "no x caption";
        int captionRows = 0; // the y caption, read across: its columns in the left margin
        for (int x = 0; x < left; ++x)
            captionRows += inkInColumn(img, x, top, bottom) > 0;
        EXPECT_GT(captionRows, at(6)) << "no y caption";
        std::printf("%s: %dx%d, bands %d/%d/%d, title %d rows, x caption %d rows, y caption %d columns\n",
                    chartTypeName(chart), W, H, b.topMargin, b.bottomMargin, b.leftMargin,
                    inkRows(img, 0, top, 0, W), inkRows(img, bottom, H, 0, W), captionRows);
    }
}
