/*
 * Checks routines that work on arrays of doubles against one-element reference expressions. A
 * table pairs each element-wise routine with the scalar result it should give, and one test drives
 * the whole table over a range of lengths while watching the element past the end. The remaining
 * tests cover what the table does not: output that shares storage with an input, the largest
 * element of a range, and products that overflow. The tests share only constants, so they can run
 * in any order.
 */
#include "effect/dsp/VectorOps.h"

#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double k = 0.3;
constexpr double tail = 99.0; // past n: must stay

// Every element-wise operation on (a, b) into dst; dst starts as a copy of b, so that the in-place
// operations work on b.
struct ElementwiseCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing; they can still
    // use k because it is a constant at namespace scope.
    void (*run)(const double* a, const double* b, double* dst, int n);
    double (*expect)(double a, double b);
};

const ElementwiseCase elementwiseCases[] = {
    {"scaleInPlace", [](const double*, const double*, double* d, int n) { scaleInPlace(k, d, n); },
     [](double, double b) { return b * k; }},
    {"scaleInto", [](const double* a, const double*, double* d, int n) { scaleInto(a, k, d, n); },
     [](double a, double) { return a * k; }},
    {"accumulate", [](const double* a, const double*, double* d, int n) { accumulate(a, d, n); },
     [](double a, double b) { return a + b; }},
    {"absoluteValue", [](const double* a, const double*, double* d, int n) { absoluteValue(a, d, n); },
     [](double a, double) { return std::fabs(a); }},
    {"fill", [](const double*, const double*, double* d, int n) { fill(k, d, n); },
     [](double, double) { return k; }},
    {"difference", [](const double* a, const double* b, double* d, int n) { difference(a, b, d, n); },
     [](double a, double b) { return b - a; }},
    {"sum", [](const double* a, const double* b, double* d, int n) { sum(a, b, d, n); },
     [](double a, double b) { return a + b; }},
    {"scaleFiniteInto", [](const double* a, const double*, double* d, int n) { scaleFiniteInto(a, k, d, n); },
     [](double a, double) { return std::isfinite(a * k) ? a * k : 0.0; }},
};

TEST(DspVectorOps, EveryElementAtEveryLengthAndNothingBeyond) {
    const double inf = std::numeric_limits<double>::infinity();
    // Includes values with special results: -0.0 must become +0.0 in absoluteValue but stay -0.0
    // when scaled by 0.3, and both infinities must come out of scaleFiniteInto as 0.0.
    const std::vector<double> a = {-1.5, 0.1, 7.0, -0.0, 1e300, -3.25, inf, 2.0, -inf, 0.7};
    const std::vector<double> b = {0.2, -9.0, 1e-3, 4.5, -1e300, 0.0, 6.0, -0.4, 8.0, 1.0};
    for (const ElementwiseCase& c : elementwiseCases) {
        SCOPED_TRACE(c.name);
        // Lengths 0 to 9 mix odd and even counts, so a routine that takes elements in groups must
        // also get its leftovers right.
        for (int n = 0; n < static_cast<int>(a.size()); ++n) {
            SCOPED_TRACE(testing::Message() << "n " << n);
            std::vector<double> dst(b.begin(), b.begin() + n);
            // dst has exactly n + 1 elements with the sentinel at index n; for n = 0 the sentinel
            // is the only element.
            dst.push_back(tail);
            c.run(a.data(), b.data(), dst.data(), n);
            // Bits are compared because == takes -0.0 and 0.0 as equal.
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(bitsOf(dst[i]), bitsOf(c.expect(a[i], b[i]))) << "index " << i;
            ASSERT_EQ(dst[n], tail);
        }
    }
}

TEST(DspVectorOps, AnOutputMayBeAnInput) {
    std::vector<double> a = {1, 2, 3, 4, 5}, b = {10, 20, 30, 40, 50};
    // Each call uses earlier results, so the order fixes the expected values: 10 - 1 gives 9, then
    // 1 + 9 gives 10, then 10 * 0.5 gives 5.
    difference(a.data(), b.data(), b.data(), 5);
    EXPECT_EQ(b, (std::vector<double>{9, 18, 27, 36, 45}));
    sum(a.data(), b.data(), a.data(), 5);
    EXPECT_EQ(a, (std::vector<double>{10, 20, 30, 40, 50}));
    scaleInto(a.data(), 0.5, a.data(), 5);
    EXPECT_EQ(a, (std::vector<double>{5, 10, 15, 20, 25}));
    absoluteValue(b.data(), b.data(), 5);
    EXPECT_EQ(b, (std::vector<double>{9, 18, 27, 36, 45}));
}

TEST(DspVectorOps, MaximumIsTheLargestElement) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        // The all-negative list catches a search that starts from 0; the leading NaN catches one
        // that starts from the first element unchecked.
        std::vector<double> values;
        double expected;
    } cases[] = {
        {"all negative", {-3, -1, -2}, -1},
        {"largest first", {5, 1, 2, 3}, 5},
        {"largest last of an odd count", {1, 2, 3, 4, 9}, 9},
        {"largest last of an even count", {1, 2, 3, 4, 0, 9}, 9},
        {"single", {-7}, -7},
        {"NaN passed over", {nan, 2, nan, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(maximum(c.values.data(), static_cast<int>(c.values.size())), c.expected);
    }
    // With a count of 0 the pointer must not be read, and the result is the value below every
    // finite number.
    EXPECT_EQ(maximum(nullptr, 0), -std::numeric_limits<double>::infinity());
}

TEST(DspVectorOps, ScaleFiniteIntoZeroesWhatOverflows) {
    // Four times the largest double overflows to an infinity of the same sign, and both signs must
    // give 0.0, while the finite neighbour is still scaled.
    const double big[] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1.0};
    double dst[3];
    scaleFiniteInto(big, 4.0, dst, 3);
    EXPECT_EQ(dst[0], 0.0);
    EXPECT_EQ(dst[1], 0.0);
    EXPECT_EQ(dst[2], 4.0);
}

} // namespace
