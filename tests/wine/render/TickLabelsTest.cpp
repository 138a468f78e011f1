// Tick labels on the pixels: numeric x labels (label window, overlap rule, pixel 0), right-aligned
// y labels, custom labels below a cartesian plot, and polar labels on the outer side of their anchors.
#include <algorithm>

#include "graph/math/Angles.h"
#include "graph/math/LabelPlacement.h"
#include "tests/wine/render/RenderFixture.h"

using namespace render;

namespace {

using LabelRenderer = void (ZRGraph2D::*)(DrawingSurface&, LabelAxes);

// The plot render, then the label renderer on bands painted black.
PixelImage drawLabels(ZRGraph2D& g, LabelRenderer draw, LabelAxes axes) {
    g.renderPlot(false);
    {
        DrawingSurface surface(g.backBufferDC);
        BrushHolder black(0xFF000000);
        const IRect p = g.plotRect;
        GdipFillRectangleI(surface.graphics, black.brush, 0, p.bottom, clientWidth, clientHeight - p.bottom);
        GdipFillRectangleI(surface.graphics, black.brush, 0, 0, p.left, p.bottom);
        (g.*draw)(surface, axes);
    }
    return backBuffer(g);
}

constexpr int labelTop = 211; // rows of the x labels: the bottom band under a plot ending at 210

// Every expected label shows ink centred on its column; every column farther than a label's
// half width from all of them shows none. Wine sets text up to 2.5 px right of where the
// alignment puts it, hence the tolerances of 3 px.
void expectXLabelsAt(const PixelImage& img, const std::vector<int>& centres) {
    constexpr int reach = 16;
    for (int c : centres) {
        SCOPED_TRACE(testing::Message() << "label at " << c);
        const InkBox ink = findInk(img, c - reach, labelTop, c + reach, clientHeight, brightInk);
        ASSERT_GT(ink.count, 10);
        EXPECT_NEAR(c, ink.centreX(), 3.0);
    }
    for (int x = 0; x < clientWidth; ++x) {
        const bool nearLabel =
            std::any_of(centres.begin(), centres.end(), [&](int c) { return std::abs(x - c) <= reach; });
        if (nearLabel) continue;
        EXPECT_EQ(0, findInk(img, x, labelTop, x + 1, clientHeight, brightInk).count) << "column " << x;
    }
}

} // namespace

using TickLabels = RenderTest;

struct XLabelCase {
    const char* name;
    IRect plot;
    double windowLo, windowHi;
    std::vector<int> drawn; // label centres
};

class NumericXLabels : public RenderTest, public ::testing::WithParamInterface<XLabelCase> {};

// Ticks -1.5 .. 1.5 in halves; "-1.00" is about 29 px wide, "0.00" about 25.
TEST_P(NumericXLabels, DrawnOnlyInsideTheWindowWithoutTouching) {
    const XLabelCase& c = GetParam();
    auto g = makeCartesian(parent.hwnd, c.plot);
    g->showXLabels = 1;
    g->xLabelWindowMin = c.windowLo;
    g->xLabelWindowMax = c.windowHi;
    expectXLabelsAt(drawLabels(*g, &ZRGraph2D::drawTickLabels, XOnly), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumericXLabels,
                         ::testing::Values(
                             // -1.5 and 1.5 fall outside the window (and the window).
                             XLabelCase{"Lissajous", standardPlot, -1, 1, {40, 140, 240, 340, 440}},
                             XLabelCase{"NarrowWindow", standardPlot, -0.6, 0.6, {140, 240, 340}},
                             // 20 px apart: -0.50 and 0.50 would touch their left neighbours.
                             XLabelCase{"Narrow", IRect{60, 10, 140, 210}, -1, 1, {60, 100, 140}},
                             // -1.00 at x = 10 would start left of pixel 0.
                             XLabelCase{
                                 "NearPixelZero", IRect{10, 10, 410, 210}, -1, 1, {110, 210, 310, 410}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TickLabels, NumericYLabelsEndTwoPixelsLeftOfTheBandCentredOnTheirTicks) {
    auto g = makeCartesian(parent.hwnd);
    g->showYLabels = 1;
    const PixelImage img = drawLabels(*g, &ZRGraph2D::drawTickLabels, YOnly);
    for (int row : {10, 60, 110, 160, 210}) {
        SCOPED_TRACE(testing::Message() << "tick row " << row);
        const InkBox ink = findInk(img, 0, row - 9, 40, row + 9, brightInk);
        ASSERT_GT(ink.count, 10);
        EXPECT_LE(ink.right, 40) << "not into the plot";
        EXPECT_GE(ink.right, 34);
        EXPECT_NEAR(row, ink.centreY(), 2.0);
    }
    EXPECT_EQ(0, findInk(img, 40, labelTop, clientWidth, clientHeight, brightInk).count) << "no x labels";
}

struct CustomCase {
    const char* name;
    double windowLo;
    bool withLabels;
    std::vector<int> drawn;
};

class CustomXLabels : public RenderTest, public ::testing::WithParamInterface<CustomCase> {};

// The polar linear chart: "L" at xMin, "C" at 0, "R" at xMax, below the left edge, middle and right edge.
TEST_P(CustomXLabels, SitBelowTheirValuesInsideTheWindow) {
    const CustomCase& c = GetParam();
    auto g = makeCartesian(parent.hwnd, standardPlot, -pi / 4, pi / 4, 0, 1);
    g->showXLabels = 1;
    g->customXLabels = 1;
    if (c.withLabels) {
        g->appendAxisLabel("L", g->xMin);
        g->appendAxisLabel("C", 0);
        g->appendAxisLabel("R", g->xMax);
    }
    g->xLabelWindowMin = c.windowLo;
    expectXLabelsAt(drawLabels(*g, &ZRGraph2D::drawAxisLabels, XOnly), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomXLabels,
                         ::testing::Values(CustomCase{"All", -pi / 4, true, {40, 240, 440}},
                                           CustomCase{"LOutsideTheWindow", -0.5, true, {240, 440}},
                                           CustomCase{"EmptyList", -pi / 4, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

bool redInk(uint32_t c) {
    return red(c) > 0x80 && green(c) < 0x50 && blue(c) < 0x50;
}

} // namespace

// "L" right-aligned left of the ring, "C" centred and standing above it, "R" left-aligned right of it.
TEST_F(TickLabels, PolarLabelsPointAwayFromTheCentre) {
    auto g = makeCircular(parent.hwnd);
    g->style->tickColor = 0xFFFF0000;
    const PixelImage img = drawLabels(*g, &ZRGraph2D::drawPolarAxisLabels, XOnly);
    const PolarGeometry geometry = g->polarGeometry();
    const int gap = labelGap(g->style->tickFontSize);
    auto anchorOf = [&](double v) { return polarLabelAnchor(geometry, g->plotRect, v, gap); };

    const FPoint l = anchorOf(-pi / 4), c = anchorOf(0), r = anchorOf(pi / 4);
    EXPECT_NEAR(240 - 86.4, l.X, 0.01);
    EXPECT_NEAR(110 - 86.4, c.Y, 0.01);
    EXPECT_NEAR(240 + 86.4, r.X, 0.01);

    const InkBox left = findInk(img, static_cast<int>(l.X) - 30, 95, static_cast<int>(l.X) + 10, 125, redInk);
    ASSERT_GT(left.count, 5);
    EXPECT_LE(left.right, l.X + 3.0) << "L ends at its anchor";
    EXPECT_NEAR(110, left.centreY(), 2.0);

    const InkBox top = findInk(img, 220, 10, 260, 40, redInk);
    ASSERT_GT(top.count, 5);
    EXPECT_NEAR(240, top.centreX(), 3.0);
    EXPECT_LE(top.bottom, c.Y + 1.0) << "C stands on its anchor";

    const InkBox right =
        findInk(img, static_cast<int>(r.X) - 10, 95, static_cast<int>(r.X) + 30, 125, redInk);
    ASSERT_GT(right.count, 5);
    EXPECT_GE(right.left, r.X) << "R starts at its anchor";
    EXPECT_NEAR(110, right.centreY(), 2.0);

    EXPECT_EQ(left.count + top.count + right.count,
              findInk(img, 0, 0, clientWidth, clientHeight, redInk).count)
        << "no ink anywhere else";
}

TEST_F(TickLabels, PolarLabelsOutsideTheWindowAreNotDrawn) {
    auto g = makeCircular(parent.hwnd);
    g->style->tickColor = 0xFFFF0000;
    g->xLabelWindowMax = 0.5; // R at pi/4 is outside
    const PixelImage img = drawLabels(*g, &ZRGraph2D::drawPolarAxisLabels, XOnly);
    EXPECT_EQ(0, findInk(img, 300, 90, 360, 130, redInk).count) << "R";
    EXPECT_GT(findInk(img, 120, 90, 170, 130, redInk).count, 5) << "L";
}
