/*
 * Checks that points are sorted by x in a stable way, with each NaN staying where it is and
 * splitting the input into runs that are sorted separately. Small tables spell out the expected
 * order, and a plain exchange sort is the reference for random and curve-shaped input. Long inputs
 * are compared with std::stable_sort applied run by run. Results are compared bit by bit, because
 * ordinary equality would treat the two zeros as the same and a NaN as different from itself.
 */
#include "graph/math/PointSort.h"

#include "GraphReferenceSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Bitwise, so NaN keys and the sign of zero count.
bool sameBits(const std::vector<FPoint>& a, const std::vector<FPoint>& b) {
    // The size check comes first so that memcmp stays within both buffers, and the empty check
    // avoids handing it the possibly null data of an empty vector.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(FPoint)) == 0);
}

// The vector is taken by value, so the caller's points stay unsorted and both sorts start from the
// same input.
void expectSameAsExchangeSort(std::vector<FPoint> points) {
    std::vector<FPoint> expected = points;
    exchangeSortByX(expected.data(), static_cast<int>(expected.size()));
    sortPointsByX(points.data(), static_cast<int>(points.size()));
    ASSERT_TRUE(sameBits(points, expected));
}

// In the case with NaN in the middle, 3 and 1 are sorted before it and 0 and -2 after it. The -2
// does not move to the front, because nothing crosses the NaN.
TEST(GraphPointSort, SmallCases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        std::vector<FPoint> input, sorted;
    } cases[] = {
        {"equal x keep their order",
         {{0.5f, 0}, {-0.5f, 1}, {0.5f, -1}},
         {{-0.5f, 1}, {0.5f, 0}, {0.5f, -1}}},
        {"negative zero equals zero", {{0.0f, 1}, {-0.0f, 2}, {-1, 3}}, {{-1, 3}, {0.0f, 1}, {-0.0f, 2}}},
        {"infinities at the ends", {{inf, 1}, {0, 2}, {-inf, 3}}, {{-inf, 3}, {0, 2}, {inf, 1}}},
        {"NaN stays and splits the runs",
         {{3, 1}, {1, 2}, {nan, 3}, {0, 4}, {-2, 5}},
         {{1, 2}, {3, 1}, {nan, 3}, {-2, 5}, {0, 4}}},
        {"NaN at the front and back",
         {{nan, 1}, {2, 2}, {1, 3}, {nan, 4}},
         {{nan, 1}, {1, 3}, {2, 2}, {nan, 4}}},
        {"already sorted", {{-1, 1}, {0, 2}, {0, 3}, {4, 4}}, {{-1, 1}, {0, 2}, {0, 3}, {4, 4}}},
        {"one point", {{5, 5}}, {{5, 5}}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FPoint> points = c.input;
        sortPointsByX(points.data(), static_cast<int>(points.size()));
        EXPECT_TRUE(sameBits(points, c.sorted));
        // The reference sort runs on the same input, so it too is held to the table's order.
        expectSameAsExchangeSort(c.input);
    }
}

TEST(GraphPointSort, MatchesTheExchangeSortOnRandomInput) {
    const float specials[] = {0.0f,
                              -0.0f,
                              1.0f,
                              -1.0f,
                              0.5f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::denorm_min()};
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> size(0, 300);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> small(-4, 4);
    std::uniform_real_distribution<float> wide(-2.0f, 2.0f);
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const int n = size(rng);
        const int mode = trial % 4; // specials, few distinct keys, wide keys, mostly sorted
        std::vector<FPoint> points(n);
        for (int i = 0; i < n; ++i) {
            float x;
            if (mode == 0)
                x = specials[pick(rng)];
            else if (mode == 1)
                x = static_cast<float>(small(rng)) * 0.25f;
            else
                x = wide(rng);
            // Outside mode 0, about one point in ten gets a special value, so NaN walls and
            // infinities turn up in those modes as well.
            if (mode != 0 && pick(rng) == 0) x = specials[pick(rng)];
            points[i] = FPoint{x, static_cast<float>(i)}; // y records the original position
        }
        // Sorting first and then swapping n / 20 random pairs leaves the input nearly in order.
        // Below 20 points the loop does not run at all, which also keeps an empty input away from
        // the remainder by n.
        if (mode == 3) {
            exchangeSortByX(points.data(), n);
            for (int k = 0; k < n / 20; ++k)
                std::swap(points[size(rng) % n], points[size(rng) % n]);
        }
        expectSameAsExchangeSort(points);
    }
}

TEST(GraphPointSort, MatchesTheExchangeSortOnALissajousPicture) {
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    std::vector<FPoint> points(4096);
    for (size_t i = 0; i < points.size(); ++i) {
        const double t = static_cast<double>(i) * 0.013;
        points[i] = FPoint{static_cast<float>(0.8 * std::sin(3 * t) + noise(rng)),
                           static_cast<float>(0.8 * std::sin(2 * t + 0.4) + noise(rng))};
    }
    // This splits the curve into runs of 1000 and 3095 points.
    points[1000].X = std::numeric_limits<float>::quiet_NaN();
    expectSameAsExchangeSort(points);
}

// Long runs take the counting sort: the order must still be the stable comparison sort's, with
// repeated values, both zeros, infinities, subnormals and NaN walls among them.
TEST(GraphPointSort, LongRunsMatchTheStableSort) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float special[] = {0.0f, -0.0f, inf, -inf, 1e-40f, -1e-40f, 3.4e38f, -3.4e38f, 1.0f, -1.0f};
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int n : {511, 512, 8192, 32768}) {
        SCOPED_TRACE(n);
        std::vector<FPoint> points(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Every seventh point takes a special value and the other multiples of five are
            // rounded to eighths, so equal keys are frequent. Their y holds the starting index,
            // which makes any change of order among equals visible.
            const float x = i % 7 == 0   ? special[rng() % 10]
                            : i % 5 == 0 ? std::round(u(rng) * 8) / 8
                                         : u(rng);
            points[i] = FPoint{x, static_cast<float>(i)};
        }
        // The special values contain no NaN, so this is the only wall. For 8192 points it sits at
        // index 2730 and leaves runs of 2730 and 5461.
        if (n > 1000) points[n / 3].X = nan;
        std::vector<FPoint> expected = points;
        int start = 0;
        // Each pass skips NaNs, finds the end of the run that follows and sorts just that run.
        // NaNs must be kept out of the comparison, since they would break the strict weak ordering
        // that std::stable_sort requires.
        while (start < n) {
            while (start < n && std::isnan(expected[start].X))
                ++start;
            int end = start;
            while (end < n && !std::isnan(expected[end].X))
                ++end;
            // Neither zero is less than the other, so 0.0 and -0.0 keep their input order.
            std::stable_sort(expected.begin() + start, expected.begin() + end,
                             [](const FPoint& a, const FPoint& b) { return a.X < b.X; });
            start = end;
        }
        sortPointsByX(points.data(), n);
        EXPECT_TRUE(sameBits(points, expected));
    }
}

} // namespace
