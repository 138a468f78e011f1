// Fuzz target: generateTicks with any plot length and range, one list reused across calls the way
// a graph reuses it. The lists are judged by what they must be, not by recomputing them:
// - a range that is reversed or not finite gives no ticks;
// - on any other range the majors are a whole number of equal steps apart, the step is a power
//   of ten s with s <= length of the range < 10 s, or half of one; the multiples of s among them
//   are exactly those inside the range (either way within 0.01 s of an end), and the half step
//   is taken when there are at most three of them, adding one half step beyond each end;
// - the minors fill the intervals from one step below the first major to one above the last,
//   evenly, quarters or halves by the pixels each minor gets, none on a dense halved list;
// - the arrays only grow, growing zeroes the point arrays, and otherwise nothing is reallocated
//   and the points keep what a render wrote there.
//
// Input: groups of i32 length, u8 mode, then the range: mode 0 two raw f64 limits; mode 1 two
// decimal limits (i16 mantissa, i8 power of ten each), swapped into order; mode 2 a raw f64 centre
// and a decimal half width.

#include "graph/math/TickGeneration.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int maxCalls = 32;
// The generator's own bound on the majors of a degenerate range (and the minors it implies).
constexpr int guardMajors = 2 * 1000 + 1;
constexpr int guardMinors = 3 * guardMajors + 3;
// A range never holds more than ten multiples of its trial step; one more for rounding.
constexpr int maxMajors = 11;
constexpr int maxMinors = 3 * maxMajors + 3;
// Relative error the checks of a well resolved range tolerate: far above its rounding (about
// 1e-8 of a step there), far below any wrong step or misplaced tick.
constexpr double slack = 1e-6;
// log10 rounds a length an ulp or two below a power of ten up to it, which picks that power.
constexpr double decadeSlack = 1e-12;

const FPoint stamp{-77.25f, 33.5f}; // what a plot render might have left in the point arrays

enum class Range {
    none,     // reversed or not finite: no ticks at all
    guarded,  // finite but degenerate: only the generator's bounds hold
    ordered,  // narrow against its magnitude: bounded and ascending
    resolved, // wide enough that every property can be checked to slack
};

double decimal(FuzzInput& in) {
    const int16_t mantissa = static_cast<int16_t>(in.u16());
    const int8_t power = static_cast<int8_t>(in.u8());
    return mantissa * std::pow(10.0, power % 40);
}

Range classify(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max) || max < min) return Range::none;
    const double d = max - min;
    const double magnitude = std::fmax(std::fabs(min), std::fabs(max));
    // Ticks reach a step and a half past the range; near the largest double that overflows.
    if (!std::isfinite(d) || magnitude > std::numeric_limits<double>::max() / 8) return Range::guarded;
    if (d == 0.0) return magnitude <= 1e9 ? Range::resolved : Range::guarded;
    if (d >= 1e-6 * magnitude && d >= 1e-290) return Range::resolved;
    // A few units in the last place wide (or among the subnormals) the ticks round onto each other.
    if (d >= 1e-12 * magnitude && d >= 1e-290) return Range::ordered;
    return Range::guarded;
}

bool near(double a, double b, double scale) {
    return std::fabs(a - b) <= slack * scale;
}

bool wholeMultiple(double value, double step) {
    const double q = value / step;
    return std::fabs(q - std::nearbyint(q)) <= slack;
}

FUZZ_UNTRACED bool ascending(const std::vector<double>& v, int n) {
    for (int i = 1; i < n; ++i)
        if (!(v[i - 1] < v[i])) return false;
    return true;
}

FUZZ_UNTRACED bool allFinite(const std::vector<double>& v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Minors per interval the density rule asks for: quarters when each gets 5 pixels, else halves;
// a halved list only has halves, and only when they get 5 pixels.
int minorsPerInterval(bool halved, int majors, int length) {
    if (halved) return length / (majors + 1) >= 5 ? 1 : 0;
    return length / (3 * majors + 3) >= 5 ? 3 : 1;
}

// Every property of a well resolved range.
FUZZ_UNTRACED void checkResolved(const TickList& list, int length, double min, double max) {
    const int n = list.tickCount;
    const std::vector<double>& t = list.ticks;
    const double d = max - min;
    FUZZ_CHECK(n >= 3 && n <= maxMajors); // at least one multiple, halved to three ticks

    // Equal steps, a power of ten or half of one.
    const double mean = (t[n - 1] - t[0]) / (n - 1);
    FUZZ_CHECK(mean > 0.0);
    const double s = std::pow(10.0, std::nearbyint(std::log10(mean))); // the trial step
    const bool full = near(mean, s, s), halved = near(mean, s / 2, s);
    FUZZ_CHECK(full || halved);
    const double step = halved ? s / 2 : s;
    for (int i = 0; i < n; ++i)
        FUZZ_CHECK(near(t[i], t[0] + i * step, step));

    // The trial step is the power of ten below the range length; 1 for an empty range.
    if (d == 0.0) {
        FUZZ_CHECK(near(s, 1.0, 1.0));
    } else {
        FUZZ_CHECK(s <= d * (1 + decadeSlack));
        FUZZ_CHECK(d < 10 * s * (1 + decadeSlack));
    }

    // The multiples of s: every major of a full list, every other one of a halved list, which
    // starts and ends half a step (one of its own) beyond them.
    const int offset = halved ? 1 : 0, stride = halved ? 2 : 1;
    const int multiples = halved ? (n - 1) / 2 : n;
    if (halved) FUZZ_CHECK(n % 2 == 1);
    for (int k = 0; k < multiples; ++k)
        FUZZ_CHECK(wholeMultiple(t[offset + k * stride], s));
    const double lowest = t[offset], highest = t[offset + (multiples - 1) * stride];

    if (d == 0.0) {
        // No multiple of 1 need lie on the point: the list sits on the next whole number up.
        FUZZ_CHECK(lowest >= min - slack * s && lowest - s < min + slack * s);
    } else {
        // Every multiple inside the range is there, and none outside it: one on an end counts even
        // where max / s rounds below a whole number (0.7 / 0.1 < 7).
        // A multiple within rounding of an end is on it; rounding grows with the ends' magnitude.
        const double tol = slack * s, onEnd = 1e-12 * s + 4e-16 * (std::fabs(min) + std::fabs(max));
        FUZZ_CHECK(lowest >= min - tol && highest <= max + tol);
        FUZZ_CHECK(!(lowest - s >= min - onEnd) && !(highest + s <= max + onEnd));
        FUZZ_CHECK(multiples <= d / s + 1 + slack);
    }
    // The half step exactly when the full one would give three ticks or fewer.
    FUZZ_CHECK(halved == (multiples <= 3));

    // Minors: m per interval, the intervals running from one step below the first major to one
    // above the last, each split evenly; together with the majors a progression of step/(m + 1).
    const int m = minorsPerInterval(halved, n, length);
    FUZZ_CHECK(list.minorTickCount == m * (n + 1));
    const double fine = step / (m + 1);
    for (int q = 0; q < list.minorTickCount; ++q) {
        const int interval = q / m, within = q % m;
        const double expected = t[0] - step + interval * step + (within + 1) * fine;
        FUZZ_CHECK(near(list.minorTicks[q], expected, step));
    }
}

FUZZ_UNTRACED void checkList(const TickList& list, int length, double min, double max) {
    const Range range = classify(min, max);
    if (range == Range::none) {
        FUZZ_CHECK(list.tickCount == 0 && list.minorTickCount == 0);
        return;
    }

    const bool bounded = range == Range::ordered || range == Range::resolved;
    FUZZ_CHECK(list.tickCount >= 0 && list.tickCount <= (bounded ? maxMajors : guardMajors));
    FUZZ_CHECK(list.minorTickCount >= 0 && list.minorTickCount <= (bounded ? maxMinors : guardMinors));
    if (list.tickCount == 0) FUZZ_CHECK(list.minorTickCount == 0); // no minors without majors
    if (range == Range::guarded) return;

    FUZZ_CHECK(allFinite(list.ticks, list.tickCount) && allFinite(list.minorTicks, list.minorTickCount));
    FUZZ_CHECK(list.tickCount > 0);
    FUZZ_CHECK(ascending(list.ticks, list.tickCount) && ascending(list.minorTicks, list.minorTickCount));
    // Minors start below the first major and end above the last.
    if (list.minorTickCount > 0) {
        FUZZ_CHECK(list.minorTicks[0] < list.ticks[0]);
        FUZZ_CHECK(list.minorTicks[list.minorTickCount - 1] > list.ticks[list.tickCount - 1]);
    }
    if (range == Range::resolved) checkResolved(list, length, min, max);
}

struct Arrays {
    size_t majors, minors;
    const double* majorData;
    const double* minorData;
};

Arrays arraysOf(const TickList& list) {
    return {list.ticks.size(), list.minorTicks.size(), list.ticks.data(), list.minorTicks.data()};
}

FUZZ_UNTRACED void stampPoints(std::vector<FPoint>& a, std::vector<FPoint>& b) {
    for (FPoint& p : a)
        p = stamp;
    for (FPoint& p : b)
        p = stamp;
}

FUZZ_UNTRACED bool allAre(const std::vector<FPoint>& v, FPoint p) {
    for (const FPoint& q : v)
        if (floatBits(q.X) != floatBits(p.X) || floatBits(q.Y) != floatBits(p.Y)) return false;
    return true;
}

// The arrays of one list after a call, given their sizes before it.
FUZZ_UNTRACED void checkArrays(const std::vector<double>& values, const std::vector<FPoint>& nearPoints,
                               const std::vector<FPoint>& farPoints, int count, size_t sizeBefore,
                               const double* dataBefore, size_t guard) {
    FUZZ_CHECK(values.size() >= static_cast<size_t>(count) && values.size() <= guard);
    FUZZ_CHECK(nearPoints.size() == values.size() && farPoints.size() == values.size());
    FUZZ_CHECK(values.size() >= sizeBefore); // never shrinks
    if (static_cast<size_t>(count) <= sizeBefore) {
        // Room enough: the same arrays, the points as the render left them.
        FUZZ_CHECK(values.size() == sizeBefore && values.data() == dataBefore);
        FUZZ_CHECK(allAre(nearPoints, stamp) && allAre(farPoints, stamp));
    } else {
        FUZZ_CHECK(allAre(nearPoints, FPoint{0.0f, 0.0f}) && allAre(farPoints, FPoint{0.0f, 0.0f}));
    }
}

FUZZ_UNTRACED bool sameBits(const std::vector<double>& a, const std::vector<double>& b, int n) {
    for (int i = 0; i < n; ++i)
        if (doubleBits(a[i]) != doubleBits(b[i])) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    TickList list;
    for (int call = 0; call < maxCalls && (call == 0 || !in.empty()); ++call) {
        const int32_t length = in.i32();
        double min = 0.0, max = 0.0;
        switch (in.u8() % 3) {
        case 0:
            min = in.f64();
            max = in.f64();
            break;
        case 1:
            min = decimal(in);
            max = decimal(in);
            if (max < min) std::swap(min, max);
            break;
        default: {
            const double centre = in.f64();
            const double half = std::fabs(decimal(in));
            min = centre - half;
            max = centre + half;
            break;
        }
        }

        stampPoints(list.tickPoints, list.tickFarPoints);
        stampPoints(list.minorTickPoints, list.minorTickFarPoints);
        const Arrays before = arraysOf(list);
        generateTicks(list, length, min, max);
        checkArrays(list.ticks, list.tickPoints, list.tickFarPoints, list.tickCount, before.majors,
                    before.majorData, guardMajors);
        checkArrays(list.minorTicks, list.minorTickPoints, list.minorTickFarPoints, list.minorTickCount,
                    before.minors, before.minorData, guardMinors);
        checkList(list, length, min, max);

        // The same range again: the same lists, and nothing reallocated.
        const TickList first = list;
        const Arrays grown = arraysOf(list);
        generateTicks(list, length, min, max);
        FUZZ_CHECK(list.tickCount == first.tickCount && list.minorTickCount == first.minorTickCount);
        FUZZ_CHECK(sameBits(list.ticks, first.ticks, list.tickCount));
        FUZZ_CHECK(sameBits(list.minorTicks, first.minorTicks, list.minorTickCount));
        FUZZ_CHECK(list.ticks.data() == grown.majorData && list.minorTicks.data() == grown.minorData);
    }
    return 0;
}
