/*
 * Checks the two steps that reduce a series in place: cutting it to an x range and dropping
 * markers too close to the last one kept. Both functions move the surviving points to the front of
 * the array and return their count, so the tests compare just that many. Tables cover the limits
 * and special input, and a long curve checks spacing and order in general.
 */
#include "graph/math/SeriesThinning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The size is read before the point is appended, so y runs 0, 1, 2 and so on. That identifies
// which input points survived a cut.
std::vector<FPoint> atX(std::initializer_list<float> xs) {
    std::vector<FPoint> v;
    for (float x : xs)
        v.push_back(FPoint{x, static_cast<float>(v.size())});
    return v;
}

void expectPoints(const FPoint* actual, int count, const std::vector<FPoint>& expected) {
    // A wrong count ends this helper here, before the loop could index past the expected points.
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(actual[i].X, expected[i].X) << "point " << i;
        EXPECT_EQ(actual[i].Y, expected[i].Y) << "point " << i;
    }
}

// Both ends of the range are inclusive, and the inputs are in ascending x. The float 0.1 is about
// 0.1000000015, so it lies above the double 0.1 and is dropped; rounding the limit to float would
// have kept it.
TEST(GraphSeriesCut, KeepsThePointsInsideTheXRange) {
    const struct {
        const char* name;
        std::vector<FPoint> points;
        double xMin, xMax;
        std::vector<FPoint> kept;
    } cases[] = {
        {"outside on both sides", atX({-2, -1.5f, -1, 0, 1, 1.25f, 3}), -1, 1, {{-1, 2}, {0, 3}, {1, 4}}},
        {"all inside", atX({-1, 0, 0.5f}), -1, 1, atX({-1, 0, 0.5f})},
        {"all below", atX({-5, -4, -3}), -1, 1, {}},
        {"all above", atX({2, 3, 4}), -1, 1, {}},
        {"range between two points", atX({-1, 1}), -0.5, 0.5, {}},
        {"only the right end inside", atX({-3, -2, 0.5f, 0.75f}), 0.5, 0.6, {{0.5f, 2}}},
        {"float x against the double end",
         atX({0.0f, 0.1f}),
         0.0,
         0.1,
         {{0.0f, 0}}}, // float 0.1 > double 0.1
        {"empty", {}, -1, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FPoint> points = c.points;
        const int m = cutToXRange(points.data(), static_cast<int>(points.size()), c.xMin, c.xMax);
        expectPoints(points.data(), m, c.kept);
    }
}

// A marker is kept when its squared distance from the reference exceeds 2. In the slow drift,
// 100.75 gives 0.5625 and is skipped, while 101.5 gives 2.25 and is kept, because the distance is
// still measured from 100. The point (81, 81) gives 1 + 1 = 2 from the corner, which is not
// enough.
TEST(GraphSeriesThinning, DropsMarkersWithinSqrt2OfTheLastOneDrawn) {
    const FPoint corner{80, 80}; // top-left of the plot, where the reference starts
    const struct {
        const char* name;
        std::vector<FPoint> points;
        std::vector<FPoint> kept;
    } cases[] = {
        {"1 px apart gives one marker", {{100, 100}, {101, 100}}, {{100, 100}}},
        {"exactly sqrt(2) apart is skipped", {{100, 100}, {101, 101}}, {{100, 100}}},
        {"2 px apart gives two", {{100, 100}, {100, 102}}, {{100, 100}, {100, 102}}},
        {"first point within sqrt(2) of the corner is skipped", {{81, 81}, {90, 90}}, {{90, 90}}},
        {"first point on the corner is skipped", {{80, 80}}, {}},
        {"skipped points do not move the reference",
         {{100, 100}, {101, 100}, {102, 100}, {103, 100}},
         {{100, 100}, {102, 100}}},
        {"a slow drift is drawn every 1.5 px",
         {{100, 100}, {100.75f, 100}, {101.5f, 100}, {102.25f, 100}, {103, 100}},
         {{100, 100}, {101.5f, 100}, {103, 100}}},
        {"far points all kept", {{100, 100}, {200, 100}, {100, 200}}, {{100, 100}, {200, 100}, {100, 200}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FPoint> points = c.points;
        const int kept = thinMarkers(points.data(), static_cast<int>(points.size()), corner);
        expectPoints(points.data(), kept, c.kept);
    }
}

// A skipped NaN must not become the reference either, since any distance measured from it would be
// NaN too.
TEST(GraphSeriesThinning, PointsThatAreNotNumbersAreSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<FPoint> points = {{nan, 100}, {100, 100}, {100, nan}, {110, 100}};
    const int kept = thinMarkers(points.data(), 4, FPoint{0, 0});
    expectPoints(points.data(), kept, {{100, 100}, {110, 100}});
}

TEST(GraphSeriesThinning, KeptMarkersAreMoreThanSqrt2Apart) {
    std::vector<FPoint> points;
    for (int i = 0; i < 2000; ++i) {
        // The curve stays within x 50 to 350 and y 30 to 270, so no point is near the corner (40,
        // 10) and only the spacing between markers matters.
        const double t = i * 0.01;
        points.push_back(FPoint{static_cast<float>(200 + 150 * std::sin(3 * t)),
                                static_cast<float>(150 + 120 * std::sin(2 * t))});
    }
    const std::vector<FPoint> original = points;
    const int kept = thinMarkers(points.data(), static_cast<int>(points.size()), FPoint{40, 10});
    // These limits make sure that the run both keeps and drops markers; without them the checks
    // below could pass on an empty result.
    ASSERT_GT(kept, 100);
    ASSERT_LT(kept, 2000);
    size_t from = 0; // kept points appear in their original order
    for (int i = 0; i < kept; ++i) {
        if (i > 0) {
            const double dx = double(points[i].X) - points[i - 1].X,
                         dy = double(points[i].Y) - points[i - 1].Y;
            EXPECT_GT(dx * dx + dy * dy, 2.0);
        }
        // Points are matched by exact coordinates, so a kept marker must be an unchanged original.
        // Moving past each match stops one original from standing for two markers.
        while (from < original.size() && (original[from].X != points[i].X || original[from].Y != points[i].Y))
            ++from;
        ASSERT_LT(from, original.size()) << "kept point " << i << " out of order";
        ++from;
    }
}

} // namespace
