// Storing series values: plain and saturating float copies, and the draw order sort.
#include "graph/math/SeriesValues.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

// The same inputs go through both store functions, so the two float policies sit side by side: a
// double beyond the float range becomes an infinity in the plain copy and plus or minus FLT_MAX in
// the saturated one. The double copy is expected unchanged from both, even for -INFINITY.
TEST(GraphSeriesValues, FloatCopiesSaturateOnlyWhenAsked) {
    struct Case {
        const char* name;
        double value;
        float plain, saturated;
    };
    const float inf = INFINITY;
    const Case cases[] = {
        {"ordinary", -0.375, -0.375f, -0.375f},        {"largest float", FLT_MAX, FLT_MAX, FLT_MAX},
        {"above the float range", 1e39, inf, FLT_MAX}, {"below the float range", -1e39, -inf, -FLT_MAX},
        {"infinite", -INFINITY, -inf, -FLT_MAX},       {"below the smallest float", 1e-50, 0.0f, 0.0f},
    };
    const int n = sizeof(cases) / sizeof(cases[0]);
    // Each output has n + 1 slots prefilled with 9; the extra slot is the sentinel that shows a
    // write past the end.
    std::vector<double> src, values(n + 1, 9.0), saturatedValues(n + 1, 9.0);
    std::vector<float> plain(n + 1, 9.0f), saturated(n + 1, 9.0f);
    for (const Case& c : cases)
        src.push_back(c.value);
    storeValues(src.data(), n, values.data(), plain.data());
    storeValuesSaturated(src.data(), n, saturatedValues.data(), saturated.data());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].value, values[i]);
        EXPECT_EQ(cases[i].value, saturatedValues[i]);
        EXPECT_EQ(cases[i].plain, plain[i]);
        EXPECT_EQ(cases[i].saturated, saturated[i]);
    }
    // Nothing past n is touched.
    EXPECT_EQ(9.0, values[n]);
    EXPECT_EQ(9.0f, saturated[n]);

    // NaN stays out of the table because EXPECT_EQ compares with ==, under which a NaN differs
    // even from itself.
    const double nan = NAN;
    float out = 0;
    double kept = 0;
    storeValuesSaturated(&nan, 1, &kept, &out);
    EXPECT_TRUE(std::isnan(out));
}

TEST(GraphSeriesValues, DrawOrderSortsKeysStablyCarryingTheIndices) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<int> order;
    };
    // In the ties case the two -1 keys come from positions 1 and 4, 0 from 3 and the 5s from 0 and
    // 2, which gives 1, 4, 3, 0, 2. The extremes would overflow a comparison done by subtracting
    // int keys.
    const Case cases[] = {
        {"empty", {}, {}},
        {"all equal keep insertion order", {0, 0, 0, 0}, {0, 1, 2, 3}},
        {"descending", {3, 2, 1}, {2, 1, 0}},
        {"ties keep their order", {5, -1, 5, 0, -1}, {1, 4, 3, 0, 2}},
        {"extremes", {INT32_MAX, INT32_MIN, 0}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> keys = c.keys, index;
        // The index starts as the identity, so after the sort index[i] is the original position of
        // the key now at i.
        for (size_t i = 0; i < keys.size(); ++i)
            index.push_back(static_cast<int>(i));
        sortKeysWithIndex(keys.data(), index.data(), static_cast<int>(keys.size()));
        EXPECT_EQ(c.order, index);
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(c.keys[index[i]], keys[i]);
    }
}
