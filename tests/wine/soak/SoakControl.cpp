/*
 * Sends random settings, starts, stops and steps to randomly chosen instances while keeping a
 * model of what each effect should hold. Each change runs between enterInstance and leaveInstance,
 * updates the model by the rules the effect is expected to follow, and ends by reading all four
 * parameters back against it. A new generation resets the model to its defaults. The tables mix
 * accepted, clamped and refused values, so a value wrongly taken shows up as well.
 */
#include "tests/wine/soak/SoakControl.h"

#include <cmath>
#include <limits>
#include <random>

#include "scopehost/hostlib/SlotCall.h"

namespace {

using hostlib::callSlot;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

// A picture of 32768 points takes the dialog thread most of a second to draw under Wine, so the
// large counts come rarely and do not stay long: otherwise the window work stalls behind them.
const int32_t usualCounts[] = {1, 2, 127, 128, 256, 333, 512, 1024, 2048, 4096};
const int32_t largeCounts[] = {8192, 16384, 32768};
const int32_t refusedCounts[] = {0, -1, 32769, 65536, int32Max, int32Min};
const int32_t normalizeValues[] = {0, 1, 2, -1, int32Max};
const double smoothingValues[] = {0.0,  0.6,    1.0,    0.25,         0.999, 2.0,  -0.3,
                                  -0.0, 1e-300, 5e-324, std::nan(""), inf,   -inf, 1e308};
const int32_t chartTypes[] = {0, 1, 2, 3, -1, 4, 100, int32Min};
const int32_t badIndices[] = {-1, 4, 5, 100, int32Min, int32Max};

template <typename T, size_t N> const T& pick(std::mt19937& rng, const T (&table)[N]) {
    return table[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

int32_t pickSampleCount(std::mt19937& rng) {
    const int k = std::uniform_int_distribution<int>(0, 19)(rng);
    if (k == 0) return pick(rng, largeCounts);
    if (k < 4) return pick(rng, refusedCounts);
    return pick(rng, usualCounts);
}

// What the effect keeps after setParameter: counts 1..32768, chart types 0..3, any normalize,
// smoothing clamped to 0..1 with NaN refused.
void expectSet(ExpectedSettings& e, int32_t index, int32_t i, double d) {
    // A refused value leaves the model as it was: after 512, sending 32769 must still read back
    // 512. An index outside 0..3 matches no case and changes nothing.
    switch (index) {
    case 0:
        if (i >= 1 && i <= 32768) e.sampleCount = i;
        break;
    case 1:
        e.normalize = i;
        break;
    case 2:
        // The order of the tests sends -0.3, -0.0 and -inf to 0.0 and inf to 1.0, while 5e-324 is
        // kept exactly.
        if (!std::isnan(d)) e.smoothing = d > 1.0 ? 1.0 : d > 0.0 ? d : 0.0;
        break;
    case 3:
        if (i >= 0 && i <= 3) e.chartType = i;
        break;
    }
}

bool readsBack(void* effect, const ExpectedSettings& e) {
    int32_t n = 0, normalize = 0, chart = 0;
    // Outside 0..1, so an answer that leaves the variable unwritten cannot match. The comparison
    // below is exact, with no tolerance for rounding.
    double smoothing = -5;
    const bool answered =
        callSlot<int32_t>(effect, hostlib::slotGetParameter, 0, static_cast<void*>(&n)) == 1 &&
        callSlot<int32_t>(effect, hostlib::slotGetParameter, 1, static_cast<void*>(&normalize)) == 1 &&
        callSlot<int32_t>(effect, hostlib::slotGetParameter, 2, static_cast<void*>(&smoothing)) == 1 &&
        callSlot<int32_t>(effect, hostlib::slotGetParameter, 3, static_cast<void*>(&chart)) == 1;
    return answered && n == e.sampleCount && normalize == e.normalize && smoothing == e.smoothing &&
           chart == e.chartType;
}

void changeSomething(std::mt19937& rng, void* effect, ExpectedSettings& expected, ControlTally& tally) {
    int what = std::uniform_int_distribution<int>(0, 99)(rng);
    // An odd draw, half of them, becomes 0, which case 0 below turns into a usual count, so a
    // large count tends to go within a few changes to that instance.
    if (expected.sampleCount >= 8192 && what % 2) what = 0; // back to an ordinary count soon
    if (what < 80) {
        // Draws 0 to 74 spread over the four parameters by remainder; 75 to 79 send 1024 to an
        // index outside 0..3, which must change nothing.
        int32_t index = what < 75 ? what % 4 : pick(rng, badIndices);
        int32_t i = 0;
        double d = 0;
        void* value = &i;
        switch (index) {
        case 0:
            i = what == 0 ? pick(rng, usualCounts) : pickSampleCount(rng);
            break;
        case 1:
            i = pick(rng, normalizeValues);
            break;
        case 2:
            d = what % 3 == 0 ? std::uniform_real_distribution<double>(-0.5, 1.5)(rng)
                              : pick(rng, smoothingValues);
            value = &d;
            break;
        case 3:
            i = pick(rng, chartTypes);
            break;
        default:
            i = 1024;
            break;
        }
        callSlot<void>(effect, hostlib::slotSetParameter, index, value, 0);
        expectSet(expected, index, i, d);
        ++tally.parameterChanges;
    } else if (what < 85) {
        callSlot<void>(effect, hostlib::slotStart);
        ++tally.startsAndStops;
    } else if (what < 90) {
        callSlot<void>(effect, hostlib::slotStop);
        ++tally.startsAndStops;
    } else {
        // The host asks for a step and applies it itself.
        double v = what % 2 ? 1.0 : -1.0;
        const double before = expected.smoothing;
        if (callSlot<int32_t>(effect, hostlib::slotStepParameter, 2, 1, 2, &v) != 1 ||
            v != before + (what % 2 ? 0.05 : -0.05))
            ++tally.readBackFaults;
        // The model expects the step call itself to turn a tiny stored value into 0: 1e-300 must
        // read back as 0.0 even for draws from 95 on, where the result is not set.
        if (std::fabs(expected.smoothing) < 1e-8) expected.smoothing = 0.0;
        if (what < 95) {
            callSlot<void>(effect, hostlib::slotSetParameter, 2, static_cast<void*>(&v), 0);
            expectSet(expected, 2, 0, v);
            ++tally.parameterChanges;
        }
    }
    if (!readsBack(effect, expected)) ++tally.readBackFaults;
}

} // namespace

void runSoakControl(const std::vector<SoakInstance*>& instances, uint32_t seed, const std::atomic<bool>& quit,
                    ControlTally& tally, std::atomic<bool>& done) {
    std::mt19937 rng(seed);
    std::vector<ExpectedSettings> expected(instances.size());
    // A successful load raises the generation above 0, so the first visit resets the model too.
    // The list must not be empty, since the index range below ends at size() - 1.
    std::vector<uint32_t> generations(instances.size(), 0);
    std::uniform_int_distribution<size_t> anyInstance(0, instances.size() - 1);
    while (!quit.load()) {
        const int burst = std::uniform_int_distribution<int>(1, 24)(rng);
        for (int k = 0; k < burst && !quit.load(); ++k) {
            const size_t at = anyInstance(rng);
            SoakInstance& s = *instances[at];
            if (!enterInstance(s)) continue;
            if (generations[at] != s.generation.load()) { // a fresh effect: defaults again
                generations[at] = s.generation.load();
                expected[at] = ExpectedSettings();
            }
            changeSomething(rng, s.effect, expected[at], tally);
            s.sampleCount = expected[at].sampleCount;
            leaveInstance(s);
        }
        Sleep(std::uniform_int_distribution<int>(0, 3)(rng));
    }
    done = true;
}
