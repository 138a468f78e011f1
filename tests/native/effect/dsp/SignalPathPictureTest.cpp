/*
 * Checks how host samples become a displayable picture: smoothing against a history, a silence
 * test, optional normalization, then mid/side and polar values. Tests set the path's fields, push
 * blocks through processHostBlock, call showLatestPicture to work out the completed picture, and
 * read the path's buffers. One group uses hand-worked tables, another compares bits with a
 * plain-loop reference that carries its own history, and the last checks when a completed picture
 * is shown and which settings it gets. Feeding must come before taking, and historyAfterLatest
 * feeds a further picture, so shown values are checked before it is called.
 */
#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include "effect/dsp/DenormalGuard.h"
#include "effect/dsp/VectorOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;

// One channel carries the peak at one index; everything else stays well below it.
struct SilenceCase {
    const char* name;
    double peak;
    // 0 puts the peak in the left channel, any other value in the right.
    int channel;
    int index;
    double smoothing;
    bool silent;
};

const SilenceCase silenceCases[] = {
    {"0.5e-6 is silence", 0.5e-6, 0, 0, 0.0, true},
    {"just below 1e-6 is silence", 0.999999e-6, 1, 4, 0.0, true},
    {"all zeros is silence", 0.0, 0, 0, 0.0, true},
    {"exactly 1e-6 is not", 1e-6, 1, 8, 0.0, false},
    {"a negative peak counts by magnitude", -1e-6, 0, 8, 0.0, false},
    {"the threshold applies after smoothing", 1.25e-6, 0, 3, 0.6, true},
};

TEST(SignalPathPicture, SilenceBelowOneMillionth) {
    constexpr int n = 9; // odd, so that the last index is the vector operations' tail
    for (const SilenceCase& c : silenceCases) {
        SCOPED_TRACE(c.name);
        // A new path for each case starts with a zero history, so the smoothed peak is just peak *
        // (1 - smoothing).
        AllocatedPath path(n);
        SignalPath& s = path.s;
        s.smoothing = c.smoothing;
        s.normalize = 0;
        // The background is a tenth of the peak with opposite signs, so in the silent rows with a
        // nonzero peak the zeros below must come from the silence step, not from the input.
        std::vector<double> left(n, 0.1 * c.peak), right(n, -0.1 * c.peak);
        (c.channel == 0 ? left : right)[c.index] = c.peak;
        feedPicture(s, left, right);
        if (c.silent) {
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(s.leftBuffer[i], 0.0);
                ASSERT_EQ(s.rightBuffer[i], 0.0);
                ASSERT_EQ(s.sideBuffer[i], 0.0);
                ASSERT_EQ(s.midBuffer[i], 0.0);
                ASSERT_EQ(s.radiusBuffer[i], 0.0);
                // Silence has the angle that the reference formula gives for zero mid and side:
                // -atan2(0, 0) + pi / 2.
                ASSERT_EQ(s.angleBuffer[i], pi / 2);
            }
            if (c.smoothing > 0) { // the history keeps the smoothed picture, silent or not
                EXPECT_DOUBLE_EQ(historyAfterLatest(s).left[c.index], c.peak * (1 - c.smoothing));
            }
        } else {
            // Exact equality holds because feedPicture scales by 32768, a power of two, and the
            // path scales back without rounding.
            EXPECT_EQ((c.channel == 0 ? s.leftBuffer : s.rightBuffer)[c.index], c.peak);
            EXPECT_GT(s.radiusBuffer[c.index], 0.0);
            // The peak's neighbour channel is a tenth of it with the opposite sign, so mid is not
            // zero there and the angle cannot fall on the silent value pi / 2.
            EXPECT_NE(s.angleBuffer[c.index], pi / 2);
        }
    }
}

struct NormalizeCase {
    const char* name;
    int normalize;
    double left, right;
    double expectLeft, expectRight;
};

// For 0.25 and -0.5 the factor is 1 / 0.5 = 2, giving 0.5 and -1. The second row spells its
// results as products with 1 / 0.75 because the comparison is exact, and a direct division may
// round differently.
const NormalizeCase normalizeCases[] = {
    {"on: the larger magnitude becomes 1", 1, 0.25, -0.5, 0.5, -1.0},
    {"on: the left may carry the peak", 1, -0.75, 0.25, -0.75 * (1 / 0.75), 0.25 * (1 / 0.75)},
    {"2 is not on", 2, 0.25, -0.5, 0.25, -0.5},
    {"0 is off", 0, 0.25, -0.5, 0.25, -0.5},
    {"-1 is not on", -1, 0.25, -0.5, 0.25, -0.5},
};

TEST(SignalPathPicture, NormalizesOnlyWhenNormalizeIsExactlyOne) {
    for (const NormalizeCase& c : normalizeCases) {
        SCOPED_TRACE(c.name);
        AllocatedPath path(5);
        SignalPath& s = path.s;
        s.smoothing = 0;
        s.normalize = c.normalize;
        feedConstantPicture(s, c.left, c.right);
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(s.leftBuffer[i], c.expectLeft);
            ASSERT_EQ(s.rightBuffer[i], c.expectRight);
        }
        // This feeds a picture of zeros, so it comes after the checks of the shown buffers.
        const History history = historyAfterLatest(s);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(history.left[i], 0.0); // smoothing off: the history is not touched
    }
}

TEST(SignalPathPicture, HistoryKeepsTheValuesBeforeNormalization) {
    AllocatedPath path(4);
    SignalPath& s = path.s;
    s.smoothing = 0.5;
    s.normalize = 1;
    // Smoothing halves the input to 0.1 and -0.05, and normalization then scales by 1 / 0.1 to
    // show 1 and -0.5. The history must hold the halved values; if it held the scaled ones, each
    // picture's gain would leak into the next.
    feedConstantPicture(s, 0.2, -0.1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.leftBuffer[i], 1.0);
        EXPECT_EQ(s.rightBuffer[i], -0.5);
    }
    const History history = historyAfterLatest(s);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(history.left[i], 0.2 * 0.5);
        EXPECT_EQ(history.right[i], -0.1 * 0.5);
    }
}

TEST(SignalPathPicture, SmoothingApproachesAConstantInput) {
    constexpr int n = 128;
    AllocatedPath path(n);
    SignalPath& s = path.s;
    s.normalize = 0;
    s.smoothing = 0.6;
    HostChannels in(n, 32768.0), out(n);
    // After k pictures of constant 1 the result is 1 - 0.6^k: 0.4, then 0.4 + 0.6 * 0.4 = 0.64,
    // and so on.
    const double expected[] = {0.4, 0.64, 0.784, 0.8704, 0.92224};
    double history = 0;
    for (double e : expected) {
        processHostBlock(s, in.pins(), out.pins(), n);
        showLatestPicture(s, polarStage);
        // This slot holds the history that was blended into the shown picture, not the result of
        // that blend, so it is compared before the local history is advanced.
        const PictureSlot& latest = s.slots[s.history];
        for (int i = 0; i < n; ++i) // worked out while this picture came in
            ASSERT_EQ(latest.historyLeft[i], history);
        history = 1.0 * (1 - 0.6) + history * 0.6; // the order the picture uses
        for (int i = 0; i < n; ++i) {
            ASSERT_NEAR(s.leftBuffer[i], e, 1e-15);
            ASSERT_EQ(s.leftBuffer[i], history);
            ASSERT_EQ(s.rightBuffer[i], history);
        }
    }
}

struct PolarCase {
    const char* name;
    double left, right;
    double angle;
};

// Angles are atan2(right - left, right + left): 0 for equal positive channels, negative towards
// the left, positive towards the right. For -0.2 and -1.0, side is -0.4 and mid -0.6, which lands
// past the wrap and gives about -2.5536.
const PolarCase polarCases[] = {
    {"both channels equal and positive", 0.5, 0.5, 0.0},
    {"left alone", 1.0, 0.0, -pi / 4},
    {"right alone", 0.0, 1.0, pi / 4},
    {"opposite, left positive", 0.5, -0.5, -pi / 2},
    {"opposite, left negative", -0.5, 0.5, pi / 2},
    {"both equal and negative", -0.5, -0.5, pi},
    {"negative left alone", -1.0, 0.0, 3 * pi / 4},
    {"both negative, right larger", -0.2, -1.0, -2.5535900500422257},
    {"left negative, right positive and smaller", -1.0, 0.2, 2.1587989303424644},
};

TEST(SignalPathPicture, PolarGeometry) {
    for (const PolarCase& c : polarCases) {
        SCOPED_TRACE(c.name);
        AllocatedPath path(3);
        SignalPath& s = path.s;
        s.smoothing = 0;
        s.normalize = 0;
        feedConstantPicture(s, c.left, c.right);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(s.angleBuffer[i], c.angle, 1e-15);
            // mid squared plus side squared equals (left squared + right squared) / 2, so the
            // radius can be checked from the inputs alone. Left 1 and right 0 give sqrt(0.5).
            EXPECT_NEAR(s.radiusBuffer[i], std::sqrt((c.left * c.left + c.right * c.right) / 2), 1e-15);
            EXPECT_EQ(s.sideBuffer[i], (c.right - c.left) / 2);
            EXPECT_EQ(s.midBuffer[i], (c.left + c.right) / 2);
        }
    }
}

// The angle is that of (mid, side) measured from the mid axis towards the side axis.
TEST(SignalPathPicture, AngleAndRadiusOverRandomPairs) {
    // An odd count again leaves a tail for the vector operations.
    constexpr int n = 1001;
    AllocatedPath path(n);
    SignalPath& s = path.s;
    s.smoothing = 0;
    s.normalize = 0;
    // A fixed seed repeats the same pairs on each run, so a failing index can be found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> sample(-1.0, 1.0);
    std::vector<double> left(n), right(n);
    for (int i = 0; i < n; ++i) {
        left[i] = sample(random);
        right[i] = sample(random);
    }
    feedPicture(s, left, right);
    for (int i = 0; i < n; ++i) {
        // The halving in side and mid is left out because atan2 depends on the ratio and signs,
        // not on a common positive factor.
        const double expected = std::atan2(right[i] - left[i], right[i] + left[i]);
        if (std::fabs(expected) > pi - 1e-9) continue; // either side of the cut is right
        ASSERT_NEAR(s.angleBuffer[i], expected, 1e-12) << "index " << i;
        ASSERT_NEAR(s.radiusBuffer[i], std::sqrt((left[i] * left[i] + right[i] * right[i]) / 2), 1e-15);
        ASSERT_GE(s.angleBuffer[i], -pi);
        ASSERT_LE(s.angleBuffer[i], pi);
    }
}

// The reference arithmetic, one plain loop per step, for comparing bit by bit.
struct ReferencePicture {
    // The caller fills left and right and process overwrites them with the result. prevL and prevR
    // start at zero and carry over from one call to the next.
    explicit ReferencePicture(int n)
        : left(n), right(n), side(n), mid(n), angle(n), radius(n), prevL(n), prevR(n) {}

    void process(double smoothing, int normalize) {
        const int n = static_cast<int>(left.size());
        // With smoothing at 0 the history is left as it was, so switching smoothing on later
        // blends in whatever it last held.
        if (smoothing > 0) {
            for (int i = 0; i < n; ++i) {
                left[i] = left[i] * (1 - smoothing);
                prevL[i] = prevL[i] * smoothing;
                left[i] = prevL[i] + left[i];
                // Stored before the silence and normalization steps, so neither changes what the
                // next picture is blended with.
                prevL[i] = left[i];
                right[i] = right[i] * (1 - smoothing);
                prevR[i] = prevR[i] * smoothing;
                right[i] = prevR[i] + right[i];
                prevR[i] = right[i];
            }
        }
        double peak = 0;
        for (int i = 0; i < n; ++i)
            peak = std::fmax(peak, std::fmax(std::fabs(left[i]), std::fabs(right[i])));
        // Tested before normalization, which would otherwise raise a near-silent picture to full
        // scale.
        if (peak < 1e-6) {
            for (int i = 0; i < n; ++i) {
                left[i] = right[i] = side[i] = mid[i] = radius[i] = 0;
                angle[i] = pi / 2;
            }
            return;
        }
        if (normalize == 1 && peak > 0) {
            // Multiplying by the reciprocal can round differently from dividing by the peak, which
            // matters when bits are compared.
            const double k = 1 / peak;
            for (int i = 0; i < n; ++i) {
                left[i] = left[i] * k;
                right[i] = right[i] * k;
            }
        }
        for (int i = 0; i < n; ++i) {
            side[i] = (right[i] - left[i]) * 0.5;
            mid[i] = (right[i] + left[i]) * 0.5;
            radius[i] = std::sqrt(mid[i] * mid[i] + side[i] * side[i]);
            // atan2(mid, side) measures from the side axis; negating it and adding pi / 2 measures
            // from the mid axis instead.
            double a = -std::atan2(mid[i], side[i]);
            // Keeps the final angle within -pi to pi. For side -0.4 and mid -0.6, a is 2.1588,
            // becomes -4.1244 here and ends as -2.5536.
            if (a > pi / 2) a -= 2 * pi;
            angle[i] = a + pi / 2;
        }
    }

    std::vector<double> left, right, side, mid, angle, radius, prevL, prevR;
};

// Comparing bits tells 0.0 from -0.0, which == does not. A failed ASSERT leaves only this helper,
// so the calling test goes on to its next check.
void expectSameBits(const double* actual, const std::vector<double>& expected, const char* name) {
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(bitsOf(actual[i]), bitsOf(expected[i])) << name << " index " << i;
}

struct ArithmeticCase {
    const char* name;
    double smoothing;
    int normalize;
    double amplitude; // host scale
};

// Amplitude 0.02 is at most 0.02 / 32768, about 6.1e-7, at full scale. That is below the silence
// limit, and smoothing cannot raise it.
const ArithmeticCase arithmeticCases[] = {
    {"smoothed and normalized", 0.6, 1, 30000.0},
    {"plain", 0.0, 0, 30000.0},
    {"smoothed, quiet enough to fall silent", 0.3, 1, 0.02},
};

TEST(SignalPathPicture, ResultsMatchPlainLoopsOfEachStepBitForBit) {
    // Ten blocks make 5120 samples: five complete pictures and 120 samples of a sixth.
    constexpr int n = 1000, block = 512, calls = 10; // pictures complete across block edges
    for (const ArithmeticCase& c : arithmeticCases) {
        SCOPED_TRACE(c.name);
        AllocatedPath path(n);
        SignalPath& s = path.s;
        s.smoothing = c.smoothing;
        s.normalize = c.normalize;
        ReferencePicture reference(n);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> sample(-c.amplitude, c.amplitude);
        HostChannels in(block), out(block);
        int filled = 0, pictures = 0;
        for (int call = 0; call < calls; ++call) {
            for (int i = 0; i < block; ++i) {
                in.samples[0][i] = sample(random);
                // Half left and half fresh noise: the channels are related but not equal, and
                // right stays within the same amplitude.
                in.samples[1][i] = 0.5 * in.samples[0][i] + sample(random) * 0.5;
            }
            processHostBlock(s, in.pins(), out.pins(), block);
            DenormalGuard sameFloatingPointMode;
            for (int i = 0; i < block; ++i) {
                reference.left[filled] = in.samples[0][i] * (1.0 / 32768.0);
                reference.right[filled] = in.samples[1][i] * (1.0 / 32768.0);
                if (++filled == n) {
                    reference.process(c.smoothing, c.normalize);
                    filled = 0;
                    ++pictures;
                }
            }
        }
        ASSERT_EQ(pictures, calls * block / n);
        showLatestPicture(s, polarStage);
        // Side, mid, angle and radius still hold the fifth picture. The reference's left and right
        // do not, since their first 120 entries were refilled with the next picture's samples.
        expectSameBits(s.sideBuffer, reference.side, "side");
        expectSameBits(s.midBuffer, reference.mid, "mid");
        expectSameBits(s.angleBuffer, reference.angle, "angle");
        expectSameBits(s.radiusBuffer, reference.radius, "radius");
        // The next picture's first part is collected as it came, its history worked out so far.
        const int carried = calls * block - pictures * n;
        ASSERT_EQ(s.fillCount, carried);
        const PictureSlot& next = s.slots[s.collecting];
        for (int i = 0; i < carried; ++i) {
            ASSERT_EQ(bitsOf(next.left[i]), bitsOf(reference.left[i])) << "left index " << i;
            ASSERT_EQ(bitsOf(next.right[i]), bitsOf(reference.right[i])) << "right index " << i;
            ASSERT_EQ(bitsOf(next.historyLeft[i]), bitsOf(reference.prevL[i])) << "history index " << i;
            ASSERT_EQ(bitsOf(next.historyRight[i]), bitsOf(reference.prevR[i])) << "history index " << i;
        }
    }
}

TEST(SignalPathPicture, DoesNothingWithoutBuffers) {
    SignalPath s;
    EXPECT_FALSE(showLatestPicture(s, polarStage)); // must not touch the null buffers
    EXPECT_EQ(s.leftBuffer, nullptr);
}

} // namespace

namespace {

// Host sample t of a picture is base + t on the left and its negative on the right.
void feedCounting(SignalPath& s, int length, double base) {
    // The sample value tells which host sample a picture point came from.
    HostChannels in(length), out(length);
    for (int i = 0; i < length; ++i) {
        in.samples[0][i] = base + i;
        in.samples[1][i] = -(base + i);
    }
    processHostBlock(s, in.pins(), out.pins(), length);
}

TEST(SignalPathDisplay, HalfAPictureAfterAWholeOneShowsTheWholeOne) {
    AllocatedPath path(1024);
    SignalPath& s = path.s;
    s.smoothing = 0;
    s.normalize = 1;
    feedCounting(s, 1024, 1000.0);
    feedCounting(s, 512, 9000.0); // the next picture, half collected
    EXPECT_TRUE(showLatestPicture(s, lissajousStage));
    // The host scale of 32768 cancels exactly, being a power of two, so the peak can be written as
    // the host value 1000 + 1023 = 2023.
    for (int i = 0; i < 1024; ++i) // one scale throughout: the last sample carries the peak
        ASSERT_EQ(s.leftBuffer[i], (1000.0 + i) * (1.0 / 2023.0)) << "index " << i;
    EXPECT_FALSE(showLatestPicture(s, lissajousStage)); // nothing newer since
    EXPECT_EQ(s.shownNumber, 1u);
}

TEST(SignalPathDisplay, APictureShowsAtTheFirstTakeAfterItCompletes) {
    AllocatedPath path(100);
    SignalPath& s = path.s;
    s.smoothing = 0;
    s.normalize = 0;
    EXPECT_FALSE(showLatestPicture(s, polarStage)); // none yet: the zeros stay
    // Shown silence would give pi / 2, so 0 proves that no picture was worked out.
    EXPECT_EQ(s.angleBuffer[0], 0.0);
    // Host values 100 to 199 form picture 1, 200 to 299 picture 2, and 300 to 349 begin picture 3.
    // Picture 1 is never shown, because a take goes to the latest complete one.
    feedCounting(s, 250, 100.0); // pictures 1 and 2, half of 3
    EXPECT_TRUE(showLatestPicture(s, polarStage));
    EXPECT_EQ(s.shownNumber, 2u);
    EXPECT_EQ(s.leftBuffer[0], 200.0 / 32768.0);
    // One sample short: 99 of 100 are collected.
    feedCounting(s, 49, 350.0);
    EXPECT_FALSE(showLatestPicture(s, polarStage));
    feedCounting(s, 1, 399.0); // completes picture 3
    EXPECT_TRUE(showLatestPicture(s, polarStage));
    EXPECT_EQ(s.shownNumber, 3u);
    EXPECT_EQ(s.leftBuffer[0], 300.0 / 32768.0);
}

TEST(SignalPathDisplay, StagesWorkedOneByOneGiveTheWholePicture) {
    AllocatedPath once(333), inSteps(333);
    for (SignalPath* s : {&once.s, &inSteps.s}) {
        feedCounting(*s, 333, -5000.0);
        feedCounting(*s, 333, 7000.0);
    }
    showLatestPicture(once.s, polarStage);
    // Asking for the same stage twice must not repeat its work on the buffers, and stopping at
    // each stage must give the same bits as going straight to the last.
    for (PictureStage stage : {lissajousStage, lissajousStage, midSideStage, polarStage})
        showLatestPicture(inSteps.s, stage);
    const double* a[] = {once.s.leftBuffer, once.s.sideBuffer, once.s.angleBuffer, once.s.radiusBuffer};
    const double* b[] = {inSteps.s.leftBuffer, inSteps.s.sideBuffer, inSteps.s.angleBuffer,
                         inSteps.s.radiusBuffer};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 333; ++i)
            ASSERT_EQ(bitsOf(a[k][i]), bitsOf(b[k][i])) << "buffer " << k << " index " << i;
}

// A setting changed while a picture is collected applies to the whole picture, as in force when it
// completes; a history cleared meanwhile is blended in as zeros.
struct MidPictureCase {
    const char* name;
    double smoothingBefore, smoothingAfter;
    int normalizeBefore, normalizeAfter;
    // Clears the history at the same moment as the settings change.
    bool clear;
};

const MidPictureCase midPictureCases[] = {
    {"smoothing raised", 0.2, 0.9, 1, 1, false},
    {"smoothing switched off", 0.6, 0.0, 1, 1, false},
    {"smoothing switched on", 0.0, 0.5, 0, 0, false},
    {"normalize switched off", 0.6, 0.6, 1, 0, false},
    {"normalize switched on", 0.3, 0.3, 0, 1, false},
    {"history cleared", 0.6, 0.6, 1, 1, true},
    {"smoothing off with its clear, then on again", 0.6, 0.4, 1, 1, true},
};

TEST(SignalPathDisplay, SettingsChangedInsideAPictureApplyToAllOfIt) {
    // Nine blocks make 2304 samples, and pictures complete at 700, 1400 and 2100. The change comes
    // after four blocks, at sample 1024, so the picture that ends at 1400 has 324 samples
    // collected under the old settings.
    constexpr int n = 700, block = 256;
    for (const MidPictureCase& c : midPictureCases) {
        SCOPED_TRACE(c.name);
        AllocatedPath path(n);
        SignalPath& s = path.s;
        setSmoothing(s, c.smoothingBefore);
        setNormalize(s, c.normalizeBefore);
        ReferencePicture reference(n);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> sample(-20000.0, 20000.0);
        HostChannels in(block), out(block);
        int filled = 0;
        double smoothing = c.smoothingBefore;
        int normalize = c.normalizeBefore;
        for (int call = 0; call < 9; ++call) {
            if (call == 4) { // inside the third picture
                setSmoothing(s, c.smoothingAfter);
                setNormalize(s, c.normalizeAfter);
                smoothing = c.smoothingAfter;
                normalize = c.normalizeAfter;
                if (c.clear) {
                    clearSmoothingHistory(s);
                    // The reference is cleared at the same point, so the whole unfinished picture
                    // blends with zeros, including the samples collected before the clear.
                    std::fill(reference.prevL.begin(), reference.prevL.end(), 0.0);
                    std::fill(reference.prevR.begin(), reference.prevR.end(), 0.0);
                }
            }
            for (int i = 0; i < block; ++i) {
                in.samples[0][i] = sample(random);
                in.samples[1][i] = sample(random);
            }
            processHostBlock(s, in.pins(), out.pins(), block);
            DenormalGuard sameFloatingPointMode;
            for (int i = 0; i < block; ++i) {
                reference.left[filled] = in.samples[0][i] * (1.0 / 32768.0);
                reference.right[filled] = in.samples[1][i] * (1.0 / 32768.0);
                if (++filled == n) {
                    // Uses the settings in force at completion, whatever they were when the
                    // picture began.
                    reference.process(smoothing, normalize);
                    filled = 0;
                    // The whole block has already gone through the path, but 256 samples can
                    // complete at most one picture of 700, so the latest one is the one the
                    // reference has just finished.
                    showLatestPicture(s, polarStage);
                    // Left and right can be compared in full here because the next sample has not
                    // yet overwritten the reference's first entry.
                    expectSameBits(s.leftBuffer, reference.left, "left");
                    expectSameBits(s.rightBuffer, reference.right, "right");
                    expectSameBits(s.angleBuffer, reference.angle, "angle");
                }
            }
        }
    }
}

} // namespace
