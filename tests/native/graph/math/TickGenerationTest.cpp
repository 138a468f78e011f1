/*
 * Checks how a range and a pixel length become major and minor ticks, first against exact lists
 * and then against rules that hold over many ranges. The expected lists are built by small helpers
 * and compared within a tolerance. A TickList is filled in place by generateTicks and may be used
 * again, so its counts, not the sizes of its arrays, say how many entries are current. Several
 * tests call the generator twice on one list to pin what carries over: storage that is large
 * enough stays, old counts do not, and growth zeroes the points.
 */
#include "graph/math/TickGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Each value is computed from first instead of adding step repeatedly, so rounding does not build
// up. For example, (-1.5, 0.5, 7) runs from -1.5 to 1.5.
std::vector<double> progression(double first, double step, int count) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i)
        v.push_back(first + i * step);
    return v;
}

// Every quarter step from..to that is not on a whole step (the minors of an unhalved list).
std::vector<double> quartersOffSteps(double from, double to, double step) {
    std::vector<double> v;
    // t gathers rounding error from the repeated addition, so an eighth of a step of slack still
    // lets the last quarter in but not the one after it. std::remainder gives the signed distance
    // to the nearest whole step: about 0 on a step, at least a quarter elsewhere. From -0.75 to
    // 9.75 with step 1 there are 43 quarters, and dropping the 10 whole ones leaves 33.
    for (double t = from; t <= to + step / 8; t += step / 4)
        if (std::fabs(std::remainder(t, step)) > step / 8) v.push_back(t);
    return v;
}

// Takes the count apart from the vector because the array may be longer than the list it holds;
// entries past the count are not looked at. The size check must come before the loop, which
// indexes actual by the expected size. A failed ASSERT here leaves only this helper, so the
// calling test goes on.
void expectValues(const std::vector<double>& actual, int count, const std::vector<double>& expected,
                  const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    ASSERT_GE(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "index " << i;
}

// One call of generateTicks and its full result. length is in pixels; empty minors mean that none
// are expected.
struct TickCase {
    const char* name;
    double min, max;
    int length;
    std::vector<double> majors, minors;
};

const double pi = 3.14159265358979323846;

TEST(GraphTickGeneration, ExamplesAndEdgeRanges) {
    // With up to three multiples of the power-of-ten step in the range, the step is halved and the
    // list reaches half a step past the outer multiples: 0..1 holds 0 and 1, which gives -0.5, 0,
    // 0.5, 1, 1.5. With four or more it is left alone, as in 0..0.3. Unhalved lists get quarter
    // minors if there is room: 0..9 has 33 of them, fine on 300 px, but on 150 px they would be
    // under 5 px apart, so 11 halves are expected instead.
    const TickCase cases[] = {
        {"-1..1 halved", -1, 1, 300, progression(-1.5, 0.5, 7), progression(-1.75, 0.5, 8)},
        {"-pi/4..pi/4 halved", -pi / 4, pi / 4, 300, {-0.5, 0, 0.5}, {-0.75, -0.25, 0.25, 0.75}},
        {"0..1 halved", 0, 1, 300, progression(-0.5, 0.5, 5), progression(-0.75, 0.5, 6)},
        {"0..9 quarters", 0, 9, 300, progression(0, 1, 10), quartersOffSteps(-0.75, 9.75, 1)},
        {"0..9 on 150 px falls back to halves", 0, 9, 150, progression(0, 1, 10), progression(-0.5, 1, 11)},
        {"0..100 halved", 0, 100, 300, progression(-50, 50, 5), progression(-75, 50, 6)},
        {"-1..1 on 30 px has no minors", -1, 1, 30, progression(-1.5, 0.5, 7), {}},
        {"0.5..0.5 takes step 1", 0.5, 0.5, 300, {0.5, 1, 1.5}, {0.25, 0.75, 1.25, 1.75}},
        {"0..10 halved to step 5", 0, 10, 300, progression(-5, 5, 5), progression(-7.5, 5, 6)},
        {"0..30 on 300 px quarters", 0, 30, 300, progression(0, 10, 4), quartersOffSteps(-7.5, 37.5, 10)},
        {"0..30 on 70 px halves", 0, 30, 70, progression(0, 10, 4), progression(-5, 10, 5)},
        {"-0.02..-0.01 halved", -0.02, -0.01, 300, progression(-0.025, 0.005, 5),
         progression(-0.0275, 0.005, 6)},
        // Ends that are exact multiples whose quotient rounds off a whole number (0.7 / 0.1 is
        // 6.999...): the multiple is still a tick.
        {"0..0.7 keeps 0.7", 0, 0.7, 300, progression(0, 0.1, 8), quartersOffSteps(-0.075, 0.775, 0.1)},
        {"-0.7..0 keeps -0.7", -0.7, 0, 300, progression(-0.7, 0.1, 8), quartersOffSteps(-0.775, 0.075, 0.1)},
        {"1.1..1.9 keeps 1.9", 1.1, 1.9, 300, progression(1.1, 0.1, 9), quartersOffSteps(1.025, 1.975, 0.1)},
        {"0..0.3 is not halved", 0, 0.3, 300, progression(0, 0.1, 4), quartersOffSteps(-0.075, 0.375, 0.1)},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        TickList list;
        generateTicks(list, c.length, c.min, c.max);
        expectValues(list.ticks, list.tickCount, c.majors, "majors");
        expectValues(list.minorTicks, list.minorTickCount, c.minors, "minors");
        // The point arrays run parallel to the tick values, so each needs a slot for every tick
        // counted.
        EXPECT_GE(list.tickPoints.size(), static_cast<size_t>(list.tickCount));
        EXPECT_GE(list.tickFarPoints.size(), static_cast<size_t>(list.tickCount));
        EXPECT_GE(list.minorTickPoints.size(), static_cast<size_t>(list.minorTickCount));
        EXPECT_GE(list.minorTickFarPoints.size(), static_cast<size_t>(list.minorTickCount));
    }
}

TEST(GraphTickGeneration, RangesWithoutTicksClearBothCounts) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last two cases have finite ends. 1e308 - (-1e308) is beyond the double range and becomes
    // infinite, while 5e-324 is the smallest positive double.
    struct Case {
        const char* name;
        double min, max;
    } cases[] = {
        {"max below min", 1, 0},
        {"max far below min", 100, -100},
        {"NaN min", nan, 1},
        {"NaN max", 0, nan},
        {"infinite max", 0, inf},
        {"infinite min", -inf, 0},
        {"both infinite", -inf, inf},
        {"length overflows", -1e308, 1e308},
        {"subnormal length", 0, 5e-324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickList list;
        generateTicks(list, 300, -1, 1); // a previous valid range must not leak through
        // Proves that the list was filled, so the zero counts below can only come from the second
        // call.
        ASSERT_GT(list.tickCount, 0);
        generateTicks(list, 300, c.min, c.max);
        EXPECT_EQ(list.tickCount, 0);
        EXPECT_EQ(list.minorTickCount, 0);
    }
}

TEST(GraphTickGeneration, SameRangeTwiceReusesTheArrays) {
    TickList list;
    generateTicks(list, 300, 0, 9);
    // This copy owns its arrays, so it keeps the first result while the second call writes into
    // list.
    const TickList first = list;
    // The addresses are taken before the second call; a vector that had to reallocate would show
    // up as a changed one.
    const double* ticks = list.ticks.data();
    const FPoint* points = list.tickPoints.data();
    const FPoint* farPoints = list.tickFarPoints.data();
    const double* minors = list.minorTicks.data();
    const FPoint* minorPoints = list.minorTickPoints.data();
    const FPoint* minorFarPoints = list.minorTickFarPoints.data();
    list.tickPoints[0] = FPoint{12.5f, 7.0f}; // as left by a plot render

    generateTicks(list, 300, 0, 9);
    EXPECT_EQ(list.ticks.data(), ticks);
    EXPECT_EQ(list.tickPoints.data(), points);
    EXPECT_EQ(list.tickFarPoints.data(), farPoints);
    EXPECT_EQ(list.minorTicks.data(), minors);
    EXPECT_EQ(list.minorTickPoints.data(), minorPoints);
    EXPECT_EQ(list.minorTickFarPoints.data(), minorFarPoints);
    EXPECT_EQ(list.ticks, first.ticks);
    EXPECT_EQ(list.minorTicks, first.minorTicks);
    EXPECT_EQ(list.tickCount, first.tickCount);
    EXPECT_EQ(list.minorTickCount, first.minorTickCount);
    EXPECT_EQ(list.tickPoints[0].X, 12.5f) << "points keep their contents when the list does not grow";
}

TEST(GraphTickGeneration, SmallerRangeKeepsArraysAndGrowthZeroesPoints) {
    TickList list;
    generateTicks(list, 300, 0, 9); // 10 majors, 33 minors
    const double* ticks = list.ticks.data();
    // The counts shrink while the arrays stay, so the old values past the seventh major may still
    // be there and readers must stop at tickCount.
    generateTicks(list, 300, -1, 1); // 7 majors, 8 minors
    EXPECT_EQ(list.ticks.data(), ticks);
    EXPECT_EQ(list.tickCount, 7);
    EXPECT_EQ(list.minorTickCount, 8);

    TickList small;
    generateTicks(small, 300, 0, 1); // 5 majors
    // Marks the points with nonzero values, so that zeroes after the growth cannot be leftovers.
    for (FPoint& p : small.tickPoints)
        p = FPoint{3.0f, 4.0f};
    for (FPoint& p : small.minorTickFarPoints)
        p = FPoint{3.0f, 4.0f};
    generateTicks(small, 300, 0, 9); // grows to 10 majors, 33 minors
    ASSERT_EQ(small.tickCount, 10);
    // Runs from 0, not from the old count of 5: growth must also clear the slots that held points
    // before.
    for (int i = 0; i < small.tickCount; ++i) {
        EXPECT_EQ(small.tickPoints[i].X, 0.0f);
        EXPECT_EQ(small.tickPoints[i].Y, 0.0f);
    }
    for (int i = 0; i < small.minorTickCount; ++i)
        EXPECT_EQ(small.minorTickFarPoints[i].Y, 0.0f);
}

// Tests rules instead of lists, over ranges that straddle zero, lie on one side of it or are very
// small, each at several pixel lengths.
TEST(GraphTickGeneration, MajorsCoverTheRangeAndMinorsStayWithinOneStep) {
    const double ranges[][2] = {{-1, 1}, {0, 9}, {-3.7, 12.2}, {1e-6, 3e-6}, {-250, -10}, {1234, 98765}};
    const int lengths[] = {20, 70, 150, 300, 1000};
    for (const auto& r : ranges) {
        for (int length : lengths) {
            SCOPED_TRACE(std::to_string(r[0]) + ".." + std::to_string(r[1]) + " on " +
                         std::to_string(length));
            TickList list;
            generateTicks(list, length, r[0], r[1]);
            ASSERT_GE(list.tickCount, 3);
            // The step is read back from the first two ticks, which the ASSERT above guarantees to
            // exist. The slack scales with it, so the same check works for 1e-6..3e-6 and for
            // 1234..98765.
            const double step = list.ticks[1] - list.ticks[0];
            const double slack = step * 1e-9;
            // If one step below the first tick were still inside the range, a tick would be
            // missing there. For 0..9 the neighbours are -1 and 10, both outside.
            EXPECT_LT(list.ticks[0] - step, r[0] + slack) << "no whole step missing below the range";
            EXPECT_GT(list.ticks[list.tickCount - 1] + step, r[1] - slack) << "nor above it";
            for (int i = 1; i < list.tickCount; ++i)
                EXPECT_NEAR(list.ticks[i] - list.ticks[i - 1], step, slack);
            if (list.minorTickCount == 0) continue;
            EXPECT_GT(list.minorTicks[0], list.ticks[0] - step);
            EXPECT_LT(list.minorTicks[list.minorTickCount - 1], list.ticks[list.tickCount - 1] + step);
            for (int i = 1; i < list.minorTickCount; ++i)
                EXPECT_GT(list.minorTicks[i], list.minorTicks[i - 1]);
            // n unhalved majors have 3(n + 1) quarter minors but only n + 1 halves, so a count
            // above 2n singles out the quarters: 33 against 10 majors. The division is in whole
            // pixels, 300 / 33 = 9.
            if (list.minorTickCount > 2 * list.tickCount) { // quarters only where they are 5 px apart or more
                EXPECT_GE(length / list.minorTickCount, 5);
            }
        }
    }
}

// A length of exactly a power of ten holds two of its multiples and is halved; just below it, the
// next power down fits ten times, and a quarter of one holds three of those and is halved.
TEST(GraphTickGeneration, StepFollowsTheDecadeOfTheLength) {
    for (int k = -6; k <= 6; ++k) {
        const double decade = std::pow(10.0, k);
        // For k = 0: 0..1 gives step 0.5 and five ticks from -0.5 to 1.5; 0..0.999 gives step 0.1
        // and ten ticks from 0 to 0.9; 0..0.25 holds 0, 0.1 and 0.2, so it is halved to 0.05 and
        // gives seven ticks from -0.05 to 0.25.
        const struct {
            double length, step;
            int majors;
        } cases[] = {
            {decade, decade / 2, 5}, {0.999 * decade, decade / 10, 10}, {0.25 * decade, decade / 20, 7}};
        for (const auto& c : cases) {
            SCOPED_TRACE("0.." + std::to_string(c.length));
            TickList list;
            generateTicks(list, 300, 0, c.length);
            ASSERT_EQ(list.tickCount, c.majors);
            // The tolerance is relative because the steps run from 5e-8 to 5e5, where one absolute
            // bound would be too loose or too tight.
            EXPECT_NEAR(list.ticks[1] - list.ticks[0], c.step, c.step * 1e-9);
        }
    }
}

} // namespace
