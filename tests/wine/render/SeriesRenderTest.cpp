// Series markers: where dots and stems land, their colour, the x-range cut of cartesian series,
// the range test of polar points and the scratch buffer that only grows.
#include "tests/wine/render/RenderFixture.h"

using namespace render;

namespace {

constexpr uint32_t opaqueGreen = 0xFF00FF00;

bool isGreen(uint32_t c) {
    return green(c) > 0xA0 && red(c) < 0x40 && blue(c) < 0x40;
}

// 0xDC00FF00 over the plot background 0x191919: 220/255 of full green plus 35/255 of the grey.
constexpr uint32_t translucentOverPlot = 0xFF03DF03;

} // namespace

using SeriesMarkers = RenderTest;

struct DotCase {
    const char* name;
    int fastDrawing;
    uint32_t colour;
};

class DotColour : public RenderTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(DotColour, DotAtItsMappedPoint) {
    const DotCase& c = GetParam();
    auto g = makeCartesian(parent.hwnd);
    g->fastDrawing = c.fastDrawing;
    addPoints(*g, Dot, {0.13, -0.52}, {0.37, -0.81});
    g->renderPlot(false);
    const PixelImage img = backBuffer(*g);
    // (0.13, 0.37) -> (266, 73); (-0.52, -0.81) -> (136, 191).
    EXPECT_TRUE(blockHasColour(img, 266, 73, c.colour, 2));
    EXPECT_TRUE(blockHasColour(img, 136, 191, c.colour, 2));
    EXPECT_EQ(rgb(g->style->plotBackColor), img.at(266, 83)) << "nothing beyond the dot";
}

INSTANTIATE_TEST_SUITE_P(Drawing, DotColour,
                         ::testing::Values(DotCase{"FastIsOpaque", 1, opaqueGreen},
                                           DotCase{"SmoothIsTranslucent", 0, translucentOverPlot}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StemCase {
    const char* name;
    float width;
    int firstColumn, lastColumn; // lit columns around x = 266
};

class CartesianStem : public RenderTest, public ::testing::WithParamInterface<StemCase> {};

// From (0.13, 0.6), that is (266, 50), straight down to the bottom edge at 210.
TEST_P(CartesianStem, RunsFromThePointDownToTheBottomEdge) {
    const StemCase& c = GetParam();
    auto g = makeCartesian(parent.hwnd);
    addPoints(*g, Stem, {0.13}, {0.6}, c.width);
    g->renderPlot(false);
    const PixelImage img = backBuffer(*g);
    for (int x = c.firstColumn - 2; x <= c.lastColumn + 2; ++x) {
        SCOPED_TRACE(testing::Message() << "column " << x);
        const bool lit = x >= c.firstColumn && x <= c.lastColumn;
        int greenRows = 0;
        for (int y = 51; y <= 208; ++y)
            greenRows += isGreen(img.at(x, y));
        EXPECT_EQ(lit ? 158 : 0, greenRows);
        EXPECT_FALSE(isGreen(img.at(x, 45))) << "above the point";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, CartesianStem,
                         ::testing::Values(StemCase{"OnePixel", 1.0f, 266, 266},
                                           StemCase{"ThreePixels", 3.0f, 265, 267}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    double x;
    int column; // a column inside the plot that a 9-px stem at x reaches
    bool drawn;
};

class XRangeCut : public RenderTest, public ::testing::WithParamInterface<CutCase> {};

// A wide stem just outside the x range would still reach into the plot: it must not be drawn at all.
TEST_P(XRangeCut, PointsOutsideTheXRangeAreNotDrawn) {
    const CutCase& c = GetParam();
    auto g = makeCartesian(parent.hwnd);
    addPoints(*g, Stem, {c.x}, {0.5}, 9.0f);
    g->renderPlot(false);
    EXPECT_EQ(c.drawn, isGreen(backBuffer(*g).at(c.column, 150)));
}

INSTANTIATE_TEST_SUITE_P(Ends, XRangeCut,
                         ::testing::Values(CutCase{"InsideRight", 0.995, 437, true},
                                           CutCase{"BeyondRight", 1.01, 438, false},
                                           CutCase{"InsideLeft", -0.995, 42, true},
                                           CutCase{"BeyondLeft", -1.01, 41, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BeyondCase {
    const char* name;
    int shape;
    double y;
    bool columnLit; // the stem's column inside the plot, rows 12 to 200
};

class BeyondYRange : public RenderTest, public ::testing::WithParamInterface<BeyondCase> {};

// Outside the y range a cartesian point is still drawn and left to the clip, however far out:
// a stem from a million plot heights up shows the same column as one from just above.
TEST_P(BeyondYRange, PointsAreLeftToTheClip) {
    const BeyondCase& c = GetParam();
    auto g = makeCartesian(parent.hwnd);
    addPoints(*g, c.shape, {0.13}, {c.y}, 1.0f);
    g->renderPlot(false);
    const PixelImage img = backBuffer(*g);
    int greenRows = 0;
    for (int y = 12; y <= 200; ++y)
        greenRows += isGreen(img.at(266, y));
    EXPECT_EQ(c.columnLit ? 189 : 0, greenRows);
    EXPECT_FALSE(isGreen(img.at(266, 5))) << "the clip holds";
}

INSTANTIATE_TEST_SUITE_P(Far, BeyondYRange,
                         ::testing::Values(BeyondCase{"StemJustAbove", Stem, 1.2, true},
                                           BeyondCase{"StemFarAbove", Stem, 1e6, true},
                                           BeyondCase{"StemAtInfinity", Stem, 1e300, true},
                                           BeyondCase{"StemFarBelow", Stem, -1e6, false},
                                           BeyondCase{"DotFarAbove", Dot, 1e6, false},
                                           BeyondCase{"DotFarBelow", Dot, -1e30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the circular chart radius 0 is the outer ring: a stem at x = 0 (straight up), y = 0.5
// (r = 50, at (240, 60)) runs out to (240, 25).
TEST_F(SeriesMarkers, PolarStemRunsOutToTheOuterRing) {
    auto g = makeCircular(parent.hwnd);
    addPoints(*g, Stem, {0.0}, {0.5});
    g->renderPlot(false);
    const PixelImage img = backBuffer(*g);
    int greenRows = 0;
    for (int y = 27; y <= 58; ++y)
        greenRows += isGreen(img.at(240, y));
    EXPECT_EQ(32, greenRows);
    for (int y = 63; y <= 90; ++y)
        EXPECT_FALSE(isGreen(img.at(240, y))) << "inside the point, row " << y;
    EXPECT_FALSE(isGreen(img.at(240, 20))) << "beyond the outer ring";
}

struct PolarRangeCase {
    const char* name;
    double x, y;
    bool drawn;
};

class PolarRange : public RenderTest, public ::testing::WithParamInterface<PolarRangeCase> {};

// Dots on a ring or a range end are half clipped by the sector: look for their ink, not a block.
TEST_P(PolarRange, PointsOutsideEitherRangeAreSkipped) {
    const PolarRangeCase& c = GetParam();
    auto g = makeCircular(parent.hwnd);
    addPoints(*g, Dot, {c.x}, {c.y});
    g->renderPlot(false);
    const InkBox ink = findInk(backBuffer(*g), 0, 0, clientWidth, clientHeight, isGreen);
    if (!c.drawn) {
        EXPECT_EQ(0, ink.count);
        return;
    }
    double px, py;
    g->mapPolarPoint(c.x, c.y, px, py);
    EXPECT_GE(ink.count, 4);
    EXPECT_NEAR(px, ink.centreX(), 3.0);
    EXPECT_NEAR(py, ink.centreY(), 3.0);
}

INSTANTIATE_TEST_SUITE_P(Ends, PolarRange,
                         ::testing::Values(PolarRangeCase{"AtYMax", 0.3, 1.0, true},
                                           PolarRangeCase{"AboveYMax", 0.3, 1.001, false},
                                           PolarRangeCase{"AtYMin", 0.3, 0.0, true},
                                           PolarRangeCase{"BelowYMin", 0.3, -0.001, false},
                                           PolarRangeCase{"AtXMin", -circularXMax + 1e-6, 0.5, true},
                                           PolarRangeCase{"NotANumber", NAN, 0.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scratch array grows to the largest series seen and never shrinks.
TEST_F(SeriesMarkers, PointBufferGrowsOnly) {
    auto g = makeCartesian(parent.hwnd);
    const struct {
        int points;
        int capacity;
    } steps[] = {{100, 100}, {50, 100}, {300, 300}, {0, 300}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.points);
        g->removeAllSeries();
        g->addSeries("s", s.points, 1.0f, Dot);
        g->renderPlot(false);
        EXPECT_EQ(s.capacity, g->pointBufferCapacity);
        EXPECT_GE(static_cast<int>(g->pointBuffer.size()), s.capacity);
    }
}

// Opaque fast markers are gathered into paths; the picture must be the one that drawing them one
// by one gives. A solid colour without fastDrawing is drawn marker by marker (antialiasing is
// requested there, which Wine ignores), so it serves as the reference.
TEST_F(SeriesMarkers, BatchedMarkersDrawTheSamePictureAsOneByOne) {
    struct Case {
        const char* name;
        int shape;
        bool polar;
        double maxDifferingShare; // Wine rasterises a path of ellipses a few pixels differently
    } cases[] = {{"dots", Dot, false, 0.01}, {"stems", Stem, false, 0.0}, {"polar stems", Stem, true, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> xs, ys;
        uint32_t seed = 12345;
        auto next = [&] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0; };
        for (int i = 0; i < 700; ++i) { // more than two batches
            xs.push_back(c.polar ? (next() * 2 - 1) * circularXMax : next() * 2 - 1);
            ys.push_back(c.polar ? next() : next() * 2 - 1);
        }
        PixelImage pictures[2];
        for (int batched = 0; batched < 2; ++batched) {
            auto g = c.polar ? makeCircular(parent.hwnd) : makeCartesian(parent.hwnd);
            g->fastDrawing = batched;
            addPoints(*g, c.shape, xs, ys);
            g->series[0]->color = opaqueGreen;
            g->renderPlot(false);
            pictures[batched] = backBuffer(*g);
        }
        int differing = 0, lit = 0;
        for (size_t i = 0; i < pictures[0].pixels.size(); ++i) {
            differing += (pictures[0].pixels[i] & 0xFFFFFF) != (pictures[1].pixels[i] & 0xFFFFFF);
            lit += isGreen(pictures[1].pixels[i]);
        }
        ASSERT_GT(lit, 1000);
        EXPECT_LE(differing, c.maxDifferingShare * lit) << differing << " of " << lit << " lit pixels differ";
    }
}
