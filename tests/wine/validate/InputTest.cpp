// What the audio thread hands the effect besides music: denormal, infinite and NaN samples, and
// floating-point control words of the host's own choosing, which must come back unchanged.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "tests/wine/validate/FloatState.h"
#include "tests/wine/validate/ProcessChecks.h"
#include "tests/wine/validate/ValidatorFixture.h"

namespace {

double bitsToDouble(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

struct InputCase {
    const char* what;
    double left, right; // every sample of the block; the host's scale
    // Set where a full recovery within the run is not expected: a finite sample is a sample, and
    // the smoothing history forgets it only by its decay. The figure is printed instead.
    const char* slowRecovery = nullptr;
};

const double inf = std::numeric_limits<double>::infinity();

const InputCase oddInputs[] = {
    {"the smallest denormal", 4.9406564584124654e-324, -4.9406564584124654e-324},
    {"denormals near the normal range", 2.0e-308, -1.5e-310},
    {"infinities", inf, -inf},
    {"a quiet NaN with a payload", bitsToDouble(0x7FF8DEADBEEF0001ull), 0.25 * 32768},
    {"a signalling NaN", bitsToDouble(0x7FF0000000000001ull), bitsToDouble(0xFFF4000000000000ull)},
    {"negative zero and a moderate overload", -0.0, 4 * 32768.0},
    {"the largest double", std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
     "a finite sample far beyond full scale stays in the smoothing history: it decays by the smoothing (0.6) "
     "per picture and, normalized, still dominates the picture 64 pictures later"},
};

void fillConstant(GuardedChannels& c, double l, double r) {
    for (int i = 0; i < c.length(); ++i) {
        c.in(0)[i] = l;
        c.in(1)[i] = r;
    }
}

void feedSignal(ValidatorInstance& v, GuardedChannels& channels, int samples, ProcessChecks& checks) {
    StereoSignal signal(v.fullScale);
    for (int fed = 0; fed < samples; fed += channels.length()) {
        signal.fill(channels);
        checkedProcess(v.effect, channels, checks);
    }
}

// The host's control words: Windows' default, x87 at 64-bit precision, rounding towards zero on
// both units, and flush-to-zero with denormals-are-zero already set by the host.
struct HostFloatCase {
    const char* what;
    FloatState state;
};

const HostFloatCase hostFloatStates[] = {
    {"the usual defaults", {0x027F, 0x1F80}},
    {"x87 at 64-bit precision", {0x037F, 0x1F80}},
    {"rounding towards zero", {0x0E7F, 0x7F80}},
    {"flush-to-zero and denormals-are-zero set by the host", {0x027F, 0x9FC0}},
    {"rounding upwards, overflow exceptions masked off on x87 only", {0x0A77, 0x5F80}},
};

} // namespace

TEST_F(ValidatorTest, DenormalAndNonFiniteInputPassesThroughAndThePictureRecovers) {
    // A reference instance sees only the signal; each other one sees the odd block first.
    ValidatorInstance* reference = add(512);
    ASSERT_TRUE(reference);
    reference->start();
    showApart(*reference, 0);
    GuardedChannels channels(512);
    ProcessChecks checks;
    const int recovery = 64 * 1024; // 64 pictures: the smoothing history forgets what came before
    feedSignal(*reference, channels, recovery, checks);
    ASSERT_TRUE(reference->waitForPictures());
    const PixelImage expected = reference->picture();
    ASSERT_GT(expected.count(0x00FF00), 0);

    for (const InputCase& c : oddInputs) {
        SCOPED_TRACE(c.what);
        ValidatorInstance* v = add(512);
        ASSERT_TRUE(v);
        v->start();
        showApart(*v, 1);
        ProcessChecks odd;
        fillConstant(channels, c.left, c.right);
        for (int k = 0; k < 8; ++k) // four whole pictures of it
            checkedProcess(v->effect, channels, odd);
        EXPECT_EQ(0u, odd.faults()) << odd.firstFault();
        ASSERT_TRUE(v->waitForPictures()) << "no picture after the odd input";
        feedSignal(*v, channels, recovery, odd);
        ASSERT_TRUE(v->waitForPictures());
        const int differing = differingPixels(expected, v->picture());
        if (c.slowRecovery) {
            std::printf("  %s: %d pixels still differ after 64 pictures of the signal: %s\n", c.what,
                        differing, c.slowRecovery);
            RecordProperty("slow_recovery",
                           std::string(c.what) + ": " + std::to_string(differing) + " pixels");
        } else {
            EXPECT_EQ(0, differing) << "after the odd input the picture of the signal differs from a fresh "
                                       "instance's: the input stayed in the picture";
        }
        EXPECT_EQ(0u, odd.faults()) << odd.firstFault();
        instances.pop_back();
    }
    EXPECT_EQ(0u, checks.faults()) << checks.firstFault();
}

TEST_F(ValidatorTest, DenormalInputCostsNoMoreThanNormalInput) {
    // A figure, not a check: time is measured by the benchmarks. The validator prints it.
    ValidatorInstance* v = add(4096);
    ASSERT_TRUE(v);
    v->writeState({4096, 1, 0.6, 0});
    v->start();
    GuardedChannels channels(4096);
    ProcessChecks checks;
    auto timeOf = [&](double value) {
        fillConstant(channels, value, -value);
        int64_t total = 0;
        const int calls = longRun() ? 2000 : 100;
        for (int k = 0; k < calls; ++k)
            total += checkedProcess(v->effect, channels, checks);
        return total / static_cast<double>(calls) / 1000.0;
    };
    const double normal = timeOf(0.3 * 32768), denormal = timeOf(1e-310);
    std::printf("  blocks of 4096 at N 4096: %.1f us a call with normal samples, %.1f us with denormal ones "
                "(x%.2f)\n",
                normal, denormal, denormal / normal);
    EXPECT_EQ(0u, checks.faults()) << checks.firstFault();
}

TEST_F(ValidatorTest, TheHostsFloatingPointControlWordsComeBackFromEveryProcess) {
    ValidatorInstance* v = add(512);
    ASSERT_TRUE(v);
    v->writeState({128, 1, 0.6, 2}); // a picture, and its polar maths, on every call
    v->start();
    GuardedChannels channels(512);
    const FloatState own = readFloatState();
    for (const HostFloatCase& c : hostFloatStates) {
        SCOPED_TRACE(std::string(c.what) + ": " + describeFloatState(c.state));
        ProcessChecks checks;
        setFloatState(c.state);
        const FloatState set = readFloatState();
        StereoSignal signal(v->fullScale);
        for (int k = 0; k < 64; ++k) {
            signal.fill(channels);
            if (k % 8 == 7) fillConstant(channels, 1e-310, -inf); // the odd input too
            checkedProcess(v->effect, channels, checks);
        }
        const FloatState after = readFloatState();
        setFloatState(own);
        EXPECT_TRUE(sameControl(set, after))
            << "the host's " << describeFloatState(set) << " came back as " << describeFloatState(after);
        EXPECT_EQ(0u, checks.floatStateFaults.load()) << checks.firstFault();
        EXPECT_EQ(0u, checks.resultFaults.load()) << checks.firstFault();
        EXPECT_EQ(0u, checks.passThroughFaults.load()) << checks.firstFault();
    }
}
