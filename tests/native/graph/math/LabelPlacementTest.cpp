/*
 * Checks the arithmetic that places axis labels: the gap to the font size, the rule that drops
 * crowded x labels, and the anchors and alignments around a circular chart. xLabelFits keeps its
 * state in lastRight, which the caller owns and passes along, so labels must be offered from left
 * to right. For circular charts the steps are chained: circularChart gives the centre and rings,
 * polarLabelAnchor a point beyond the outer ring, and polarLabelAlignment the side on which the
 * text grows away from the centre.
 */
#include "graph/math/LabelPlacement.h"

#include "CircularChartGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

// The gap is half the size rounded up, 9 giving 5, and never below 2 in these cases, even for zero
// or negative sizes.
TEST(GraphLabelPlacement, LabelGapFromTheFontSize) {
    const int cases[][2] = {{8, 4}, {10, 5}, {9, 5}, {5, 3}, {3, 2}, {2, 2}, {1, 2}, {0, 2}, {-10, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(labelGap(c[0]), c[1]) << "size " << c[0];
}

// Which of ten labels w wide, d px apart from x = 100 on, the overlap rule draws.
std::string drawnLabels(float d, float w) {
    std::string drawn;
    // Shared by all ten calls: a drawn label moves the edge and a dropped one leaves it, so the
    // next label is measured against the last one drawn.
    int lastRight = 0;
    for (int i = 0; i < 10; ++i)
        drawn += xLabelFits(100 + i * d, w, lastRight) ? 'x' : '.';
    return drawn;
}

TEST(GraphLabelPlacement, NarrowAxesDropLabelsThatTouchTheLastOneDrawn) {
    // The right edge is rounded up and a label must start beyond it by a whole pixel. With d = 30
    // and w = 59 the first label ends at 129.5, taken as 130; the third starts at 130.5, which
    // counts as 130 and is dropped. With w = 57 the edge is 129 and the third label starts at
    // 131.5, so it is drawn.
    const struct {
        const char* name;
        float d, w;
        const char* drawn;
    } cases[] = {
        {"room to spare", 30, 28, "xxxxxxxxxx"},
        {"touching labels are dropped", 30, 30, "x.x.x.x.x."},
        {"d < w < 2d draws every second", 30, 45, "x.x.x.x.x."},
        {"under 2d by more than the rounding", 30, 57, "x.x.x.x.x."},
        {"within rounding of 2d counts as touching", 30, 59, "x..x..x..x"},
        {"2d < w < 3d draws every third", 30, 65, "x..x..x..x"},
        {"fractional positions", 30.5f, 31, "x.x.x.x.x."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawnLabels(c.d, c.w), c.drawn);
    }
}

TEST(GraphLabelPlacement, LabelReachingPixelZeroIsNeverDrawn) {
    // With the edge still at 0 a label has to start at pixel 1 or later: x = 10.9 and w = 20 start
    // at 0.9 and fail, x = 11 starts at 1 and passes.
    const struct {
        float x, w;
        bool drawn;
    } cases[] = {{10, 20, false}, {10.5f, 20.5f, false}, {10.9f, 20, false}, {11, 20, true}, {-5, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " w " << c.w);
        int lastRight = 0;
        EXPECT_EQ(xLabelFits(c.x, c.w, lastRight), c.drawn);
        EXPECT_EQ(lastRight, c.drawn ? static_cast<int>(std::ceil(c.x + c.w / 2)) : 0);
    }
}

TEST(GraphLabelPlacement, NotANumberIsNeverDrawnAndKeepsTheEdge) {
    // An edge other than 0 makes a reset by either call show up.
    int lastRight = 40;
    EXPECT_FALSE(xLabelFits(std::nanf(""), 10, lastRight));
    EXPECT_FALSE(xLabelFits(100, std::nanf(""), lastRight));
    EXPECT_EQ(lastRight, 40);
}

TEST(GraphLabelPlacement, CustomLabelsOfThePolarLinearChart) {
    const IRect plot{60, 40, 428, 389};
    EXPECT_FLOAT_EQ(customLabelAnchorX(plot, -pi / 4, -pi / 4, pi / 4), 60.0f); // "L" under the left edge
    EXPECT_FLOAT_EQ(customLabelAnchorX(plot, 0, -pi / 4, pi / 4), 244.0f);      // "C" under the middle
    EXPECT_FLOAT_EQ(customLabelAnchorX(plot, pi / 4, -pi / 4, pi / 4), 428.0f); // "R" under the right edge
}

TEST(GraphLabelPlacement, PolarLabelsSitJustOutsideTheOuterRing) {
    const IRect plot{35, 40, 455, 240}; // rings 15 and 85, centre (245, 140)
    const PolarGeometry g = circularChart(plot);
    // 4 * 70 / 200 = 1.4, so "C" is expected at y = 140 - 86.4 = 53.6 and "L" at x = 245 - 86.4 =
    // 158.6. The value -pi / 4 points straight left, which is why "L" keeps the centre's y.
    const double beyond = 4.0 * (85 - 15) / 200; // labelGap of the plot height, in ring pixels
    const FPoint c = polarLabelAnchor(g, plot, 0, 4);
    EXPECT_NEAR(c.X, 245, 1e-4);
    EXPECT_NEAR(c.Y, 140 - 85 - beyond, 1e-4);
    const FPoint l = polarLabelAnchor(g, plot, -pi / 4, 4);
    EXPECT_NEAR(l.X, 245 - 85 - beyond, 1e-4);
    EXPECT_NEAR(l.Y, 140, 1e-4);
}

TEST(GraphLabelPlacement, CircularChartLabelsPointAwayFromTheCentre) {
    const struct {
        const char* name;
        double v;
        int align, lineAlign;
    } labels[] = {
        {"L right-aligned, vertically centred", -pi / 4, AlignFar, AlignCenter},
        {"C centred, standing on the anchor", 0, AlignCenter, AlignFar},
        {"R left-aligned, vertically centred", pi / 4, AlignNear, AlignCenter},
    };
    // The effect's plot, and others whose centre lies where float rounding of the value shows.
    const IRect plots[] = {{35, 40, 453, 409}, {35, 40, 455, 240}, {35, 40, 965, 980}, {35, 40, 120, 100}};
    for (const IRect& plot : plots) {
        const PolarGeometry g = circularChart(plot);
        for (const auto& label : labels) {
            SCOPED_TRACE(testing::Message() << label.name << ", plot bottom " << plot.bottom);
            // Starting from -1, an output that is left unset fails the comparison.
            int align = -1, lineAlign = -1;
            polarLabelAlignment(polarLabelAnchor(g, plot, label.v, labelGap(8)), g.cx, g.cy, align,
                                lineAlign);
            EXPECT_EQ(align, label.align);
            EXPECT_EQ(lineAlign, label.lineAlign);
        }
    }
}

TEST(GraphLabelPlacement, PolarAlignmentBySide) {
    // The centre is (100, 100), and a label below or right of it gets AlignNear on that axis. An
    // offset of 0.00002 still counts as on the axis, whereas half a pixel does not.
    const struct {
        float x, y;
        int align, lineAlign;
    } cases[] = {
        {150, 120, AlignNear, AlignNear},
        {50, 80, AlignFar, AlignFar},
        {100, 130, AlignCenter, AlignNear},
        {100.00002f, 99.99998f, AlignCenter, AlignCenter}, // float rounding off an axis
        {100.5f, 99.5f, AlignNear, AlignFar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        int align = -1, lineAlign = -1;
        polarLabelAlignment(FPoint{c.x, c.y}, 100, 100, align, lineAlign);
        EXPECT_EQ(align, c.align);
        EXPECT_EQ(lineAlign, c.lineAlign);
    }
}

} // namespace
