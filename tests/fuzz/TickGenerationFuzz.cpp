// Fuzz target: generateTicks with any plot length and range, one list reused across calls the way
// a graph reuses it. Checks the counts and sizes stay small and consistent, the values finite and
// ascending, and that every range a plain reference of the steps can handle gives exactly its result.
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
// The trial step is the power of ten below the range length, so a range holds at most ten of its
// multiples (seven ticks after halving); one more allows for rounding. A range only a few units
// in the last place wide rounds its multiples apart; there only the generator's bound holds.
constexpr int maxMajors = 11;
constexpr int maxMinors = 3 * maxMajors + 3;
constexpr int guardMajors = 2 * 1000 + 1;
constexpr int guardMinors = 3 * 1000 + 3;

struct Expected {
    bool computable = false; // false: the steps break down (overflow, underflow, no majors)
    std::vector<double> majors, minors;
};

// A plain reference of the steps, for ranges where they stay finite.
Expected referenceTicks(int length, double min, double max) {
    Expected r;
    if (!std::isfinite(min) || !std::isfinite(max) || max < min) return r;
    const double d = std::fabs(max - min);
    if (!std::isfinite(d)) return r;
    const double s = d == 0.0 ? 1.0 : std::pow(10.0, std::floor(std::log10(d)));
    if (!(s > 0.0) || !std::isfinite(s)) return r;
    double first = std::ceil(min / s) * s;
    const double last = std::floor(max / s) * s;
    const double c = std::trunc((last - first + 0.01 * s) / s) + 1.0;
    r.computable = true;
    if (!(c >= -1000 && c <= 1000)) return r; // the generator's bound: no ticks
    int count = static_cast<int>(c);
    const bool halved = count <= 3;
    double step = s;
    if (halved) {
        step = s / 2;
        first -= step;
        count = 2 * count + 1;
    }
    if (count <= 0) return r;
    for (int i = 0; i < count; ++i)
        r.majors.push_back(first + i * step);

    int m = halved ? 1 : 3;
    double f = halved ? 0.5 : 0.25;
    int minorCount = halved ? count + 1 : 3 * count + 3;
    if (length / minorCount < 5) {
        if (halved) {
            minorCount = 0;
        } else {
            m = 1;
            f = 0.5;
        }
    }
    if (minorCount > 0) {
        for (int j = 0; j < m; ++j)
            r.minors.push_back(r.majors[0] - step + (j + 1) * f * step);
        for (int k = 0; k < count; ++k)
            for (int j = 0; j < m; ++j)
                r.minors.push_back(r.majors[k] + (j + 1) * f * step);
    }
    return r;
}

double decimal(FuzzInput& in) {
    const int16_t mantissa = static_cast<int16_t>(in.u16());
    const int8_t power = static_cast<int8_t>(in.u8());
    return mantissa * std::pow(10.0, power % 40);
}

// Ticks run up to a step and a half past the range, which overflows for limits near the largest
// double; finiteness is claimed only for ranges that leave that much room.
bool roomToOverflow(double min, double max) {
    const double limit = std::numeric_limits<double>::max() / 8;
    return std::fabs(min) > limit || std::fabs(max) > limit;
}

// A range only a few units in the last place wide (or down among the subnormals) has ticks that
// round onto each other and minor ticks that step back; order is claimed for wider ranges.
bool resolvable(double min, double max) {
    const double d = max - min;
    return d >= 1e-12 * std::fmax(std::fabs(min), std::fabs(max)) && d >= 1e-290;
}

bool sameBits(const double* a, const double* b, int n) {
    for (int i = 0; i < n; ++i)
        if (doubleBits(a[i]) != doubleBits(b[i])) return false;
    return true;
}

void checkList(const TickList& list, int length, double min, double max) {
    const bool finite = !roomToOverflow(min, max);
    const bool ordered = finite && resolvable(min, max);

    const int majorLimit = ordered ? maxMajors : guardMajors;
    const int minorLimit = ordered ? maxMinors : guardMinors;
    FUZZ_CHECK(list.tickCount >= 0 && list.tickCount <= majorLimit);
    FUZZ_CHECK(list.minorTickCount >= 0 && list.minorTickCount <= minorLimit);
    if (list.tickCount == 0) FUZZ_CHECK(list.minorTickCount == 0); // no minors without majors

    // Only the counted entries matter; the arrays hold at least that many and grow together.
    FUZZ_CHECK(list.ticks.size() >= static_cast<size_t>(list.tickCount));
    FUZZ_CHECK(list.ticks.size() <= static_cast<size_t>(guardMajors));
    FUZZ_CHECK(list.tickPoints.size() == list.ticks.size() && list.tickFarPoints.size() == list.ticks.size());
    FUZZ_CHECK(list.minorTicks.size() >= static_cast<size_t>(list.minorTickCount));
    FUZZ_CHECK(list.minorTicks.size() <= static_cast<size_t>(guardMinors));
    FUZZ_CHECK(list.minorTickPoints.size() == list.minorTicks.size() &&
               list.minorTickFarPoints.size() == list.minorTicks.size());
    for (int i = 0; i < list.tickCount; ++i) {
        if (finite) FUZZ_CHECK(std::isfinite(list.ticks[i]));
        if (ordered && i > 0) FUZZ_CHECK(list.ticks[i - 1] < list.ticks[i]);
    }
    for (int i = 0; i < list.minorTickCount; ++i) {
        if (finite) FUZZ_CHECK(std::isfinite(list.minorTicks[i]));
        if (ordered && i > 0) FUZZ_CHECK(list.minorTicks[i - 1] < list.minorTicks[i]);
    }
    // Minors lie between the majors: one below the first, the rest above their own major.
    if (ordered && list.minorTickCount > 0) {
        FUZZ_CHECK(list.minorTicks[0] < list.ticks[0]);
        FUZZ_CHECK(list.minorTicks[list.minorTickCount - 1] > list.ticks[list.tickCount - 1]);
    }

    const Expected e = referenceTicks(length, min, max);
    if (!e.computable) return;
    FUZZ_CHECK(list.tickCount == static_cast<int>(e.majors.size()));
    FUZZ_CHECK(list.minorTickCount == static_cast<int>(e.minors.size()));
    FUZZ_CHECK(sameBits(list.ticks.data(), e.majors.data(), list.tickCount));
    FUZZ_CHECK(sameBits(list.minorTicks.data(), e.minors.data(), list.minorTickCount));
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

        generateTicks(list, length, min, max);
        checkList(list, length, min, max);

        // The same range again: the same lists, and nothing reallocated.
        const std::vector<double> majors(list.ticks.begin(), list.ticks.begin() + list.tickCount);
        const std::vector<double> minors(list.minorTicks.begin(),
                                         list.minorTicks.begin() + list.minorTickCount);
        const double* majorData = list.ticks.data();
        const double* minorData = list.minorTicks.data();
        generateTicks(list, length, min, max);
        FUZZ_CHECK(list.tickCount == static_cast<int>(majors.size()));
        FUZZ_CHECK(list.minorTickCount == static_cast<int>(minors.size()));
        FUZZ_CHECK(sameBits(list.ticks.data(), majors.data(), list.tickCount));
        FUZZ_CHECK(sameBits(list.minorTicks.data(), minors.data(), list.minorTickCount));
        FUZZ_CHECK(list.ticks.data() == majorData && list.minorTicks.data() == minorData);
    }
    return 0;
}
