// The nine layout regions as GDI+ objects: their boxes, their in-place change, and the band fills.
#include <cmath>
#include <cstdlib>

#include "graph/math/Angles.h"
#include "tests/wine/common/GraphFixture.h"

namespace {

// One expected bounding box, in pixels of the back buffer. Right and bottom are exclusive: the
// default plot spans 80 to 330 and is 250 pixels wide.
struct RegionBox {
    const char* name;
    LayoutRegion region;
    RECT box;
    int slack; // the diagonal edges of the side trapezoids: which pixels they own is the rasterizer's
};

// Checks each of the n cases edge by edge, and a mismatch doesn't stop the loop, so one run
// reports every wrong region by name with the box it really has. n has to match the length of the
// array passed in, since the pointer carries no size.
void expectBoxes(const ZRGraph2D& graph, const RegionBox* cases, int n) {
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].name);
        const RECT got = regionBox(graph, cases[i].region);
        const RECT& want = cases[i].box;
        // The slack holds for each edge on its own: with 1, a left edge expected at 30 may come
        // out as 29, 30 or 31.
        const int d = cases[i].slack;
        EXPECT_TRUE(std::abs(want.left - got.left) <= d && std::abs(want.top - got.top) <= d &&
                    std::abs(want.right - got.right) <= d && std::abs(want.bottom - got.bottom) <= d)
            << got.left << "," << got.top << " - " << got.right << "," << got.bottom;
    }
}

} // namespace

using GraphLayoutRegions = GraphTest;

// The numbers follow from margins of 30 at the left, top and bottom and 20 at the right, then a
// band of 50 on each side: the plot's right edge is 400 - 20 - 50 = 330. The boxes of adjoining
// axis bands overlap in the 50 x 50 corners, because the bands meet there along diagonals that a
// bounding box can't show.
TEST_F(GraphLayoutRegions, DefaultBandsOn400x300) {
    auto graph = makeGraph(400, 300);
    const RegionBox cases[] = {
        {"plot", PlotRegion, {80, 80, 330, 220}, 0},
        {"top axis", TopAxisRegion, {30, 30, 380, 80}, 0},
        {"bottom axis", BottomAxisRegion, {30, 220, 380, 270}, 1},
        {"left axis", LeftAxisRegion, {30, 30, 80, 270}, 1},
        {"right axis", RightAxisRegion, {330, 30, 380, 270}, 1},
        {"top margin", TopMarginRegion, {0, 0, 400, 30}, 0},
        {"bottom margin", BottomMarginRegion, {0, 270, 400, 300}, 0},
        {"left margin", LeftMarginRegion, {0, 30, 30, 270}, 0},
        {"right margin", RightMarginRegion, {380, 30, 400, 270}, 0},
    };
    expectBoxes(*graph, cases, 9);
}

// Holds on to the region pointers and checks that both an explicit layout and a resize keep them.
// Code that stored a GpRegion pointer can therefore go on using it after a relayout.
TEST_F(GraphLayoutRegions, LaterLayoutsChangeTheSameRegionObjectsInPlace) {
    auto graph = makeGraph(400, 300);
    GpRegion* before[LayoutRegionCount];
    GpRegion* copies[LayoutRegionCount];
    for (int r = 0; r < LayoutRegionCount; ++r) {
        before[r] = graph->regions[r].region;
        // The shapes need clones: the graph changes its regions in place, so comparing before[r]
        // with the current region would compare an object with itself.
        GdipCloneRegion(before[r], &copies[r]);
    }

    graph->computeLayout(); // same sizes: same shapes
    DrawingSurface surface(graph->backBufferDC);
    for (int r = 0; r < LayoutRegionCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(before[r], graph->regions[r].region);
        BOOL equal = FALSE;
        // GDI+ compares two regions in the context of a graphics object, hence the surface on the
        // back buffer.
        GdipIsEqualRegion(copies[r], graph->regions[r].region, surface.graphics, &equal);
        EXPECT_TRUE(equal);
        GdipDeleteRegion(copies[r]);
    }

    // The new size is laid out before SetWindowPos returns, so the checks can follow directly. The
    // plot grows by the same 100 x 60 as the window, from 250 x 140 to 350 x 200.
    SetWindowPos(graph->hwnd, nullptr, 0, 0, 500, 360, SWP_NOMOVE | SWP_NOZORDER);
    for (int r = 0; r < LayoutRegionCount; ++r)
        EXPECT_EQ(before[r], graph->regions[r].region);
    // Margins and bands keep their pixel sizes; the regions follow the new client rectangle.
    const RegionBox cases[] = {
        {"plot", PlotRegion, {80, 80, 430, 280}, 0},
        {"top axis", TopAxisRegion, {30, 30, 480, 80}, 0},
        {"right axis", RightAxisRegion, {430, 30, 480, 330}, 1},
        {"bottom margin", BottomMarginRegion, {0, 330, 500, 360}, 0},
        {"right margin", RightMarginRegion, {480, 30, 500, 330}, 0},
    };
    expectBoxes(*graph, cases, 5);
}

// setAxisBands takes no top value, yet it resets the top band whatever it held before, a negative
// value included.
TEST_F(GraphLayoutRegions, SetAxisBandsAlwaysEmptiesTheTopBand) {
    for (int top : {50, 0, 17, -3}) {
        SCOPED_TRACE(top);
        auto graph = makeGraph(400, 300);
        // Written straight into the field, without a layout, so that the call below has something
        // to clear.
        graph->bands.topAxisBand = top;
        graph->setAxisBands(20, 25, 25);
        EXPECT_EQ(0, graph->bands.topAxisBand);
        EXPECT_EQ(20, graph->bands.bottomAxisBand);
        EXPECT_EQ(25, graph->bands.leftAxisBand);
        EXPECT_EQ(25, graph->bands.rightAxisBand);
        DrawingSurface surface(graph->backBufferDC);
        BOOL empty = FALSE;
        GdipIsEmptyRegion(graph->regions[TopAxisRegion].region, surface.graphics, &empty);
        EXPECT_TRUE(empty);
        // Left 30 + 25 = 55, right 380 - 25 = 355, bottom 270 - 20 = 250; the top stays at the
        // margin's 30.
        const RegionBox plot[] = {{"plot right under the top margin", PlotRegion, {55, 30, 355, 250}, 0}};
        expectBoxes(*graph, plot, 1);
    }
}

// Every case sets the compact margins 40, 20, 35 and 35 first; the plot then depends on the bands.
// The default 50 gives a left edge of 35 + 50 = 85, setAxisBands gives 35 + 25 = 60, and the polar
// range removes all four bands, leaving 35.
TEST_F(GraphLayoutRegions, MarginAndBandSettersGiveTheEffectsPlotAreas) {
    struct Case {
        const char* name;
        bool compact;
        bool axisBands;
        bool polarRange;
        RECT plot;
    };
    const Case cases[] = {
        {"compact margins", true, false, false, {85, 90, 315, 230}},
        {"cartesian chart", true, true, false, {60, 40, 340, 260}},
        {"polar chart", true, false, true, {35, 40, 365, 280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto graph = makeGraph(400, 300);
        if (c.compact) graph->setCompactMargins();
        if (c.axisBands) graph->setAxisBands(20, 25, 25);
        if (c.polarRange) graph->setPolarAngleRange(-45, 225);
        EXPECT_EQ(40, graph->bands.topMargin);
        EXPECT_EQ(20, graph->bands.bottomMargin);
        EXPECT_EQ(35, graph->bands.leftMargin);
        EXPECT_EQ(35, graph->bands.rightMargin);
        const RegionBox plot[] = {{"plot", PlotRegion, c.plot, 0}};
        expectBoxes(*graph, plot, 1);
    }
}

// A refused range must leave everything as it was: angles in degrees and radians, bands and inner
// radius. NaN is refused too, as any ordered comparison with it is false.
TEST_F(GraphLayoutRegions, PolarAngleRangeIsTakenOnlyWhenTheEndLiesAboveTheStart) {
    struct Case {
        const char* name;
        double start, end;
        bool taken;
    };
    const Case cases[] = {
        {"the effect's sector", -45, 225, true}, {"a quarter", 0, 90, true},
        {"equal ends", 30, 30, false},           {"end below start", 225, -45, false},
        {"not a number", 0, NAN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto graph = makeGraph(400, 300);
        graph->setPolarAngleRange(10, 20); // a previous range to keep
        // The accepted call above has already set this band to 0 and the radius to 15. Values that
        // differ from those are needed to tell a refused call from an accepted one.
        graph->bands.bottomAxisBand = 33;
        graph->polarInnerRadius = 3;
        graph->setPolarAngleRange(c.start, c.end);
        const double start = c.taken ? c.start : 10, end = c.taken ? c.end : 20;
        EXPECT_EQ(start, graph->polarStartDeg);
        EXPECT_EQ(end, graph->polarEndDeg);
        EXPECT_DOUBLE_EQ(start * pi / 180, graph->polarStartRad);
        EXPECT_DOUBLE_EQ(end * pi / 180, graph->polarEndRad);
        EXPECT_EQ(c.taken ? 0 : 33, graph->bands.bottomAxisBand);
        EXPECT_EQ(c.taken ? 15 : 3, graph->polarInnerRadius);
        EXPECT_EQ(15, graph->polarOuterMargin);
    }
}

// Exact pixel counts expose both faults at once: a gap between two bands lowers the count, and
// paint spilling over an edge changes it as well. The outer bands cover 120000 - 84000 = 36000
// pixels, the inner ones 84000 - 35000 = 49000.
TEST_F(GraphLayoutRegions, BandFillsTileTheFrameWithoutSeams) {
    auto graph = makeGraph(400, 300);
    graph->style->marginBackColor = 0xFFC00000;
    graph->style->axisBackColor = 0xFF0000C0;
    graph->drawMargins();
    graph->redraw(false);
    const PixelImage image = backBuffer(*graph);
    // Outer bands: the window minus the 350 x 240 frame inside the margins.
    EXPECT_EQ(400 * 300 - 350 * 240, image.count(0xC00000));
    // Inner bands: the frame minus the 250 x 140 plot; every pixel of it, diagonals included.
    EXPECT_EQ(350 * 240 - 250 * 140, image.count(0x0000C0));
    // The same count inside the frame alone proves that no axis colour landed outside it.
    EXPECT_EQ(350 * 240 - 250 * 140, image.count(0x0000C0, 30, 30, 380, 270));
}

// The x range runs against the angles: xMin lands on 225 degrees, 0 on 90 (straight up) and xMax
// on -45. The y range runs inwards, with yMin on the outer ring and yMax on the inner one.
TEST_F(GraphLayoutRegions, PolarMappingUsesTheGraphsRangesAndPlot) {
    auto graph = makeGraph(400, 300);
    graph->setPolarAngleRange(-45, 225);
    graph->xMin = -3 * pi / 8;
    graph->xMax = 3 * pi / 8;
    graph->yMin = 0;
    graph->yMax = 1;
    graph->plotRect = IRect{40, 10, 440, 210}; // height 200: rings at 15 and 85 around (240, 110)

    const PolarGeometry g = graph->polarGeometry();
    EXPECT_EQ(15, g.polarRadiusMin);
    EXPECT_EQ(85, g.polarRadiusMax);
    // y = 1 is yMax, so the point sits on the inner ring, 15 above the centre: 110 - 15 = 95.
    double px = 0, py = 0;
    graph->mapPolarPoint(0, 1, px, py);
    EXPECT_NEAR(240, px, 1e-9);
    EXPECT_NEAR(95, py, 1e-9);

    // Input and output are the same array, so each point's x and y must both be read before either
    // is overwritten. The looser tolerance below allows for float coordinates.
    FPoint points[2] = {{static_cast<float>(-3 * pi / 8), 0.0f}, {static_cast<float>(3 * pi / 8), 0.0f}};
    graph->mapPolarPoints(points, 2, points); // in place
    // y = 0 lies on the outer ring; at 45 degrees below the horizontal, its radius of 85 gives
    // equal offsets of about 60.1 on both axes.
    const double d = 85 / std::sqrt(2.0);
    EXPECT_NEAR(240 - d, points[0].X, 1e-3); // 225 degrees: lower left
    EXPECT_NEAR(110 + d, points[0].Y, 1e-3);
    EXPECT_NEAR(240 + d, points[1].X, 1e-3); // -45 degrees: lower right
    EXPECT_NEAR(110 + d, points[1].Y, 1e-3);
}
