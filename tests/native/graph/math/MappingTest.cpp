/*
 * Checks the mappings from graph values to pixels, first on straight axes and then on a ring. The
 * Cartesian cases turn a plot rectangle and two value ranges into steps, map points through those
 * steps, and ask whether degenerate input is reported as unusable. The polar cases derive a centre
 * and two radii from the plot and compare single mapped points with pixels worked out by hand. The
 * single-point mapping then serves as the reference for the two array versions, which must agree
 * with it exactly once its doubles are narrowed to float.
 */
#include "graph/math/CartesianMap.h"
#include "graph/math/PolarMap.h"

#include "CircularChartGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

// The plot is 400 by 200 px and both ranges span 2, so the scales are 400 / 2 = 200 and -200 / 2 =
// -100; the y scale is negative because pixel rows grow downward. The point (0.5, -0.5) maps to 40
// + (0.5 + 1) * 200 = 340 and 210 + (-0.5 + 1) * -100 = 160. These numbers are exact in float,
// which is why plain equality works here.
TEST(GraphCartesianMap, ExamplePlotCornersAndCentre) {
    const CartesianSteps s = cartesianSteps(IRect{40, 10, 440, 210}, -1, 1, -1, 1);
    EXPECT_EQ(s.translateX, 40.0f);
    EXPECT_EQ(s.translateY, 210.0f);
    EXPECT_EQ(s.scaleX, 200.0f);
    EXPECT_EQ(s.scaleY, -100.0f);
    EXPECT_EQ(s.offsetX, 1.0f);
    EXPECT_EQ(s.offsetY, 1.0f);
    EXPECT_TRUE(cartesianStepsUsable(s));

    const struct {
        float x, y, px, py;
    } cases[] = {
        {0, 0, 240, 110}, {-1, -1, 40, 210}, {1, 1, 440, 10}, {-1, 1, 40, 10}, {0.5f, -0.5f, 340, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        const FPoint p = mapCartesian(s, c.x, c.y);
        EXPECT_EQ(p.X, c.px);
        EXPECT_EQ(p.Y, c.py);
    }
}

// A tolerance is needed because bounds such as pi / 4 and -0.02 change slightly when narrowed to
// float. The third case magnifies that most: 140 px over a y span of 0.01 is 14000 px per unit.
TEST(GraphCartesianMap, RangeEndsLandOnThePlotEdges) {
    const struct {
        IRect plot;
        double xMin, xMax, yMin, yMax;
    } cases[] = {{{60, 40, 428, 389}, -1, 1, -1, 1},
                 {{60, 40, 428, 389}, -pi / 4, pi / 4, 0, 1},
                 {{80, 80, 330, 220}, 0, 9, -0.02, -0.01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.xMin << ".." << c.xMax);
        const CartesianSteps s = cartesianSteps(c.plot, c.xMin, c.xMax, c.yMin, c.yMax);
        const FPoint low = mapCartesian(s, static_cast<float>(c.xMin), static_cast<float>(c.yMin));
        const FPoint high = mapCartesian(s, static_cast<float>(c.xMax), static_cast<float>(c.yMax));
        EXPECT_NEAR(low.X, c.plot.left, 1e-3);
        EXPECT_NEAR(low.Y, c.plot.bottom, 1e-3);
        EXPECT_NEAR(high.X, c.plot.right, 1e-3);
        EXPECT_NEAR(high.Y, c.plot.top, 1e-3);
    }
}

// The four cases are an x range without width, a y range without height, a plot without width and
// a NaN bound. A zero span would be a divisor of zero, and a plot without width leaves an x scale
// of 0, so neither can place points.
TEST(GraphCartesianMap, EmptyRangeIsNotUsable) {
    EXPECT_FALSE(cartesianStepsUsable(cartesianSteps(IRect{40, 10, 440, 210}, 1, 1, -1, 1)));
    EXPECT_FALSE(cartesianStepsUsable(cartesianSteps(IRect{40, 10, 440, 210}, -1, 1, 0, 0)));
    EXPECT_FALSE(cartesianStepsUsable(cartesianSteps(IRect{40, 10, 40, 210}, -1, 1, -1, 1)));
    EXPECT_FALSE(cartesianStepsUsable(
        cartesianSteps(IRect{40, 10, 440, 210}, std::numeric_limits<double>::quiet_NaN(), 1, -1, 1)));
}

// The outer radius is half the plot height, rounded down, less 15, and is not allowed below the
// inner radius of 15. For 200 px that is 100 - 15 = 85, with the centre at (35 + 455) / 2 = 245
// and (40 + 240) / 2 = 140. Width plays no part in the radii: the plot 100 wide and 400 high gets
// 185 around x 50.
TEST(GraphPolarMap, GeometryFromThePlotHeight) {
    const struct {
        IRect plot;
        int rMin, rMax, cx, cy;
    } cases[] = {
        {{35, 40, 455, 240}, 15, 85, 245, 140}, // 200 px high
        {{35, 40, 456, 241}, 15, 85, 245, 140}, // odd sums drop the fraction
        {{35, 40, 455, 60}, 15, 15, 245, 50},   // 20 px: floor(10) - 15 < 15, both rings at 15
        {{0, 0, 100, 400}, 15, 185, 50, 200},   // narrower than tall: the ring may pass the sides
        {{-21, -10, 0, 0}, 15, 15, -10, -5},    // negative sums truncate toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "plot " << c.plot.left << "," << c.plot.top << "-" << c.plot.right
                                        << "," << c.plot.bottom);
        const PolarGeometry g = circularChart(c.plot);
        EXPECT_EQ(g.polarRadiusMin, c.rMin);
        EXPECT_EQ(g.polarRadiusMax, c.rMax);
        EXPECT_EQ(g.cx, c.cx);
        EXPECT_EQ(g.cy, c.cy);
    }
}

// The expected pixels follow from an angle of pi / 2 - 2x and a radius of 85 - 70y. For x = -3 pi
// / 8 the angle is 90 + 135 = 225 degrees. For y = 3 the radius is 85 - 210 = -125, and a negative
// radius at the top angle lands 125 px below the centre.
TEST(GraphPolarMap, CircularChartExamples) {
    const PolarGeometry g = circularChart(IRect{35, 40, 455, 240});
    // On a diagonal both pixel offsets equal the radius divided by the square root of 2, here
    // about 60.1.
    const double d = 85 / std::sqrt(2.0);
    const struct {
        const char* name;
        double x, y, px, py;
    } cases[] = {
        {"top of the inner ring", 0, 1, 245, 125},
        {"outer ring at 225 degrees", -3 * pi / 8, 0, 245 - d, 140 + d},
        {"outer ring at -45 degrees", 3 * pi / 8, 0, 245 + d, 140 + d},
        {"outer ring at the top", 0, 0, 245, 55},
        {"y 0.2 lies a fifth of the way in", 0, 0.2, 245, 140 - 71},
        {"left of the ring (angle pi)", -pi / 4, 0.5, 245 - 50, 140},
        {"beyond the inner ring crosses the centre", 0, 3, 245, 140 + 125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double px = 0, py = 0;
        mapPolarPoint(g, c.x, c.y, px, py);
        EXPECT_NEAR(px, c.px, 1e-9);
        EXPECT_NEAR(py, c.py, 1e-9);
    }
    EXPECT_NEAR(polarRadius(g, 0.2), 71, 1e-12);
    EXPECT_NEAR(polarRadius(g, 0), 85, 1e-12);
    EXPECT_NEAR(polarRadius(g, 1), 15, 1e-12);
}

// At 20 px of height both radii are 15, so the term that depends on y vanishes. Even y = 7, far
// past the inner ring, must stay at distance 15 whatever the angle.
TEST(GraphPolarMap, FlatPlotPutsEveryRadiusOnTheInnerRing) {
    const PolarGeometry g = circularChart(IRect{35, 40, 455, 60});
    for (double y : {0.0, 0.25, 0.5, 1.0, 7.0}) {
        for (double x : {-3 * pi / 8, 0.0, 0.3}) {
            double px = 0, py = 0;
            mapPolarPoint(g, x, y, px, py);
            EXPECT_NEAR(std::hypot(px - g.cx, py - g.cy), 15, 1e-9) << "x " << x << " y " << y;
        }
    }
}

TEST(GraphPolarMap, PointArraysMatchSinglePointsAndMayAlias) {
    const PolarGeometry g = circularChart(IRect{35, 40, 453, 409});
    std::vector<FPoint> source;
    for (int i = 0; i < 64; ++i)
        source.push_back(
            FPoint{static_cast<float>(-1.2 + i * 0.04), static_cast<float>((i % 11) * 0.1 - 0.05)});

    std::vector<FPoint> separate(source.size());
    mapPolarPoints(g, source.data(), static_cast<int>(source.size()), separate.data());
    // Input and output are the same buffer here, so both coordinates of a point must be read
    // before either is overwritten.
    std::vector<FPoint> inPlace = source;
    mapPolarPoints(g, inPlace.data(), static_cast<int>(inPlace.size()), inPlace.data());

    for (size_t i = 0; i < source.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        double px = 0, py = 0;
        // The reference is computed from source, which neither array call writes to. Equality is
        // exact, so the array version has to match the double result and round to float just once
        // at the end.
        mapPolarPoint(g, source[i].X, source[i].Y, px, py);
        EXPECT_EQ(separate[i].X, static_cast<float>(px));
        EXPECT_EQ(separate[i].Y, static_cast<float>(py));
        EXPECT_EQ(inPlace[i].X, separate[i].X);
        EXPECT_EQ(inPlace[i].Y, separate[i].Y);
    }
}

// The series render's stems: each point as mapPolarPoints maps it, its end as mapPolarPoint maps
// the same angle at radius value 0, bit for bit.
TEST(GraphPolarMap, StemsMatchPointAndEndMappedApart) {
    const PolarGeometry g = circularChart(IRect{35, 40, 453, 409});
    std::vector<FPoint> source;
    for (int i = 0; i < 257; ++i)
        source.push_back(FPoint{static_cast<float>(-1.17 + i * 0.0091), static_cast<float>((i % 13) / 12.0)});
    const int n = static_cast<int>(source.size());
    std::vector<FPoint> points = source, ends(source.size()), expected(source.size());
    mapPolarPoints(g, source.data(), n, expected.data());
    // The first output is the input buffer itself, while the ends go to a buffer of their own. An
    // end needs the angle of its point, so that angle must be taken before the mapped pixel
    // replaces it.
    mapPolarStems(g, points.data(), n, 0.0, points.data(), ends.data());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "stem " << i);
        double ex = 0, ey = 0;
        // The angle has to come from source, because points already holds pixels by now. Radius
        // value 0 puts the end on the outer ring.
        mapPolarPoint(g, source[i].X, 0.0, ex, ey);
        EXPECT_EQ(points[i].X, expected[i].X);
        EXPECT_EQ(points[i].Y, expected[i].Y);
        EXPECT_EQ(ends[i].X, static_cast<float>(ex));
        EXPECT_EQ(ends[i].Y, static_cast<float>(ey));
    }
}

} // namespace
