// The plot area: frame, background fills, cartesian grid columns and rows, the polar sector with its
// spokes and rings, and what a render leaves out while the window is being resized.
#include <set>

#include "graph/math/Angles.h"
#include "graph/math/CartesianMap.h"
#include "tests/wine/render/RenderFixture.h"

using namespace render;

namespace {

// The four colours differ from one another, so a pixel that matches one of them can only belong to
// that part of the picture. They are ARGB with full alpha, and the checks compare them after rgb()
// has dropped the alpha byte.
constexpr uint32_t frameColor = 0xFFFF8000;
constexpr uint32_t marginColor = 0xFF203040;
constexpr uint32_t axisColor = 0xFF405060;
constexpr uint32_t plotColor = 0xFF102030;

// The makers have already drawn the graph once with its own colours, so both repaint calls have to
// follow the assignments.
void useTestColours(ZRGraph2D& g) {
    g.style->frameColor = frameColor;
    g.style->marginBackColor = marginColor;
    g.style->axisBackColor = axisColor;
    g.style->plotBackColor = plotColor;
    g.drawMargins();
    g.redraw(false);
}

// Pixel columns (or rows) of the ticks of one list that land inside lo..hi, as 1-px lines light them.
std::set<int> tickLines(const TickList& list, const CartesianSteps& s, bool xAxis, int lo, int hi) {
    // A set, because two ticks may round to the same pixel and the caller compares with the lit
    // pixels by plain equality.
    std::set<int> lines;
    auto add = [&](const std::vector<double>& values, int count) {
        // count comes from the list's own counter, not from values.size(), so entries past it are
        // ignored.
        for (int i = 0; i < count; ++i) {
            const float v = static_cast<float>(values[i]);
            const FPoint p = xAxis ? mapCartesian(s, v, 0) : mapCartesian(s, 0, v);
            // Rounds to the nearest pixel with halves going up: 139.6 gives 140. A bare cast would
            // cut it to 139.
            const int pixel = static_cast<int>(std::floor((xAxis ? p.X : p.Y) + 0.5f));
            // Drops ticks outside the plot's pixels. With x -1..1 on a plot from 40 to 440, the
            // tick at 1 maps to 440, one past the last column 439, so no line is expected there.
            if (pixel >= lo && pixel <= hi) lines.insert(pixel);
        }
    };
    add(list.ticks, list.tickCount);
    add(list.minorTicks, list.minorTickCount);
    return lines;
}

// The first of lo..hi that is not a grid line.
int clearOf(const std::set<int>& lines, int lo, int hi) {
    for (int v = lo; v <= hi; ++v)
        if (!lines.count(v)) return v;
    // If every value in the span is a line, the result is lo, which is then a line itself.
    return lo;
}

} // namespace

using PlotArea = RenderTest;

// plotRect excludes its right and bottom edges, so the last column is 439 and the last row 209.
// Each edge strip is one pixel thick and must be frame colour along its full length, 440 - 40 =
// 400 or 210 - 10 = 200. The corners count in two strips.
TEST_F(PlotArea, FrameCoversTheOutermostPixelsOfA400x200PlotAt40x10) {
    auto g = makeCartesian(parent.hwnd);
    useTestColours(*g);
    const PixelImage img = backBuffer(*g);
    const IRect p = g->plotRect;
    ASSERT_EQ(40, p.left);
    ASSERT_EQ(10, p.top);
    ASSERT_EQ(440, p.right);
    ASSERT_EQ(210, p.bottom);

    EXPECT_EQ(400, img.count(rgb(frameColor), 40, 10, 440, 11)) << "top row";
    EXPECT_EQ(400, img.count(rgb(frameColor), 40, 209, 440, 210)) << "bottom row";
    EXPECT_EQ(200, img.count(rgb(frameColor), 40, 10, 41, 210)) << "left column";
    EXPECT_EQ(200, img.count(rgb(frameColor), 439, 10, 440, 210)) << "right column";
    // The four strips around the plot cover the rest of the client, so a frame drawn one pixel too
    // far out is caught here.
    EXPECT_EQ(0, img.count(rgb(frameColor), 0, 0, clientWidth, 10)) << "above";
    EXPECT_EQ(0, img.count(rgb(frameColor), 0, 210, clientWidth, clientHeight)) << "below";
    EXPECT_EQ(0, img.count(rgb(frameColor), 0, 0, 40, clientHeight)) << "left of it";
    EXPECT_EQ(0, img.count(rgb(frameColor), 440, 0, clientWidth, clientHeight)) << "right of it";
}

TEST_F(PlotArea, PlotAndBandsShowTheirColours) {
    auto g = makeCartesian(parent.hwnd);
    useTestColours(*g);
    const PixelImage img = backBuffer(*g);
    // The sample points follow from how placePlot splits the space. The 40 px at the left become
    // margin 0..19 and axis band 20..39, the right side mirrors that from 440, and the 30 px below
    // become axis band 210..229 and margin 230..239. At the top all 10 px are margin.
    struct Sample {
        const char* where;
        int x, y;
        uint32_t colour;
    } samples[] = {
        {"plot inside", 100, 100, plotColor},      {"plot near bottom right", 437, 207, plotColor},
        {"left margin", 10, 100, marginColor},     {"left axis band", 30, 100, axisColor},
        {"bottom axis band", 240, 220, axisColor}, {"top margin", 240, 5, marginColor},
        {"right axis band", 450, 100, axisColor},  {"right margin", 470, 100, marginColor},
        {"bottom margin", 240, 235, marginColor},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.where);
        EXPECT_EQ(rgb(s.colour), img.at(s.x, s.y));
    }
}

struct GridCase {
    const char* name;
    double xLo, xHi, yLo, yHi;
};

class CartesianGrid : public RenderTest, public ::testing::WithParamInterface<GridCase> {};

// Vertical lines at every mapped x tick inside the plot, the left edge included when a tick lies on
// it; horizontal lines likewise, the top edge included. Read from the cache: no frame there.
TEST_P(CartesianGrid, LinesLieOnTheMappedTickColumnsAndRows) {
    const GridCase& c = GetParam();
    auto g = makeCartesian(parent.hwnd, standardPlot, c.xLo, c.xHi, c.yLo, c.yHi);
    g->showGrid = 1;
    g->showAxes = 0;
    // makeCartesian has already filled the cache without these settings, so it must be marked
    // stale or the render could show the old picture.
    g->resetDrawing();
    g->renderPlot(false);
    const PixelImage img = gridCache(*g);
    const CartesianSteps s = cartesianSteps(g->plotRect, c.xLo, c.xHi, c.yLo, c.yHi);
    // The bounds are inclusive, hence 439 and 209 for a plot that ends before 440 and 210.
    const std::set<int> columns = tickLines(g->xTickList, s, true, 40, 439);
    const std::set<int> rows = tickLines(g->yTickList, s, false, 10, 209);
    // Two empty sets would compare equal below, so a graph without ticks must stop the test here.
    ASSERT_FALSE(columns.empty());
    ASSERT_FALSE(rows.empty());

    const uint32_t grid = rgb(g->style->gridColor);
    // The scan for columns has to run along a row without a grid line, since on a grid row every
    // pixel is lit and would look like a column. The same holds for the scan down a column.
    const int row = clearOf(rows, 12, 207), column = clearOf(columns, 42, 437);
    std::set<int> litColumns, litRows;
    for (int x = 40; x < 440; ++x)
        if (img.at(x, row) == grid) litColumns.insert(x);
    for (int y = 10; y < 210; ++y)
        if (img.at(column, y) == grid) litRows.insert(y);
    EXPECT_EQ(columns, litColumns);
    EXPECT_EQ(rows, litRows);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, CartesianGrid,
    ::testing::Values(GridCase{"Lissajous", -1, 1, -1, 1}, // ticks on the left and top edges
                      GridCase{"PolarLinear", -pi / 4, pi / 4, 0, 1}, GridCase{"QuarterMinors", 0, 9, 0, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// x = -1 maps to column 40 and y = 1 to row 10, the first ones of the plot. The full counts of 200
// and 400 show unbroken lines, and as the cache has no frame they can only come from the grid.
TEST_F(PlotArea, EdgeTicksOfTheLissajousGridAreOnTheEdges) {
    auto g = makeCartesian(parent.hwnd);
    g->showGrid = 1;
    g->resetDrawing();
    g->renderPlot(false);
    const PixelImage img = gridCache(*g);
    const uint32_t grid = rgb(g->style->gridColor);
    EXPECT_EQ(200, img.count(grid, 40, 10, 41, 210)) << "x = -1 on the left edge";
    EXPECT_EQ(400, img.count(grid, 40, 10, 440, 11)) << "y = 1 on the top edge";
}

TEST_F(PlotArea, PolarSectorOverMarginColour) {
    auto g = makeCircular(parent.hwnd);
    // Several samples lie where a spoke or ring could run, such as the one at 90 degrees, which is
    // x = 0. Without the grid they show the bare fill.
    g->showGrid = 0;
    useTestColours(*g);
    const PixelImage img = backBuffer(*g);
    // The sample radii are chosen around 15 and 85, so other radii would make the table
    // meaningless.
    ASSERT_EQ(15, g->polarRadiusMin);
    ASSERT_EQ(85, g->polarRadiusMax);
    struct Sample {
        const char* where;
        double r, deg;
        uint32_t colour;
    } samples[] = {
        {"inside the inner ring", 5, 90, marginColor},
        {"sector, top", 50, 90, plotColor},
        {"sector, right", 60, 0, plotColor},
        {"sector, left", 60, 180, plotColor},
        {"sector, lower right", 50, -30, plotColor},
        {"bottom wedge", 50, 270, marginColor},
        {"beyond the outer ring", 95, 60, marginColor},
        {"plot corner", 190, 153, marginColor},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.where);
        int x, y;
        // (240, 110) is the middle of the 400 x 200 plot. The plot corner sample at r 190 and 153
        // degrees lands on (71, 24), inside the plot rectangle but outside the sector. The one at
        // 270 degrees falls into the gap that -45..225 leaves open at the bottom.
        polarPixel(240, 110, s.r, s.deg, 0, x, y);
        EXPECT_EQ(rgb(s.colour), img.at(x, y));
    }
}

// With a 6-px grid pen a drawn spoke or ring shows 1.5 px inside the sector. x -1..1 puts ticks on
// both range ends (225 and -45 degrees); y 0..1 puts rings on both.
TEST_F(PlotArea, PolarSpokesSkipTheRangeEndsWhileRingsIncludeThem) {
    auto g = makeCircular(parent.hwnd, -1, 1);
    g->showGrid = 1;
    g->fastDrawing = 1;
    // The pen reaches 3 px to each side of its centre line, so a line on the sector's border still
    // covers the pixel 1.5 px inside it. That is why the samples use r 83.5 and 16.5, and offsets
    // of -1.5 at 225 degrees and +1.5 at -45, both pointing into the sector.
    g->style->gridWidth = 6;
    g->resetDrawing();
    g->renderPlot(false);
    const PixelImage img = gridCache(*g);
    const uint32_t grid = rgb(g->style->gridColor);
    struct Sample {
        const char* what;
        double r, deg, across;
        bool drawn;
    } samples[] = {
        {"spoke at xMin (225)", 41.25, 225, -1.5, false},
        {"spoke at xMin (225)", 76, 225, -1.5, false},
        {"spoke at xMax (-45)", 41.25, -45, 1.5, false},
        {"spoke at xMax (-45)", 76, -45, 1.5, false},
        {"spoke at 0 (90)", 41.25, 90, 1.5, true},
        {"spoke at 0 (90)", 76, 90, -1.5, true},
        {"ring at yMin (outer)", 83.5, 106.875, 0, true},
        {"ring at yMax (inner)", 16.5, 106.875, 0, true},
        {"ring at 0.5", 50, 106.875, 0, true},
        {"between rings", 58.75, 106.875, 0, false},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << s.what << " at r " << s.r);
        int x, y;
        polarPixel(240, 110, s.r, s.deg, s.across, x, y);
        EXPECT_EQ(s.drawn, img.at(x, y) == grid) << "pixel (" << x << ", " << y << ")";
    }
}

// The polar ring of tick 0.2 lies a fifth of the way in, where series points of radius 0.2 land.
TEST_F(PlotArea, PolarRingsAndPointsShareTheRadiusMapping) {
    auto g = makeCircular(parent.hwnd);
    double px, py;
    g->renderPlot(false);
    // y 0..1 runs from radius 85 inwards to 15, so 0.2 gives 85 - 14 = 71 and, straight up from
    // row 110, row 39.
    g->mapPolarPoint(0, 0.2, px, py);
    EXPECT_NEAR(240.0, px, 1e-9);
    EXPECT_NEAR(110.0 - (85 - 0.2 * 70), py, 1e-9);
}

struct SizeMoveCase {
    const char* name;
    int resized;
    bool marksShown;
};

class SizeMove : public RenderTest, public ::testing::WithParamInterface<SizeMoveCase> {};

TEST_P(SizeMove, SeriesAndTickMarksOnlyOutsideAResize) {
    const SizeMoveCase& c = GetParam();
    auto g = makeCartesian(parent.hwnd);
    g->fastDrawing = 1;
    g->style->frameColor = frameColor;
    addPoints(*g, Dot, {0.13}, {0.37});
    // Only the flag is set and the window keeps its size, so the pixel positions below hold in
    // both cases.
    g->resizedDuringSizeMove = c.resized;
    g->renderPlot(false);
    const PixelImage img = backBuffer(*g);
    const uint32_t back = rgb(g->style->plotBackColor);

    EXPECT_EQ(c.marksShown, blockHasColour(img, 266, 73, 0xFF00FF00)) << "dot";
    // -0.5 maps to column 140, and row 206 lies 3 px above the frame's bottom row, so the frame
    // cannot be mistaken for the mark. The y mark is probed the same way, at row 60 and 3 px right
    // of the left frame column.
    EXPECT_EQ(c.marksShown ? rgb(frameColor) : back, img.at(140, 206)) << "x tick mark at -0.5";
    EXPECT_EQ(c.marksShown ? rgb(frameColor) : back, img.at(43, 60)) << "y tick mark at 0.5";
    EXPECT_EQ(rgb(frameColor), img.at(240, 10)) << "frame";
}

INSTANTIATE_TEST_SUITE_P(Flag, SizeMove,
                         ::testing::Values(SizeMoveCase{"normal", 0, true},
                                           SizeMoveCase{"resizing", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });
