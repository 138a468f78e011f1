// Host blocks and states the signal path must survive: blocks many pictures long, lengths at the
// ends of the int range, a picture position that is out of step with the buffers, buffers that
// went away, and samples at the far end of the double range.

#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr double inv = 1.0 / 32768.0;

// Left sample t (from the first call) is t + 1, right 2 (t + 1): with smoothing and normalization
// off, mid = 1.5 (t + 1) / 32768 names the sample each picture point came from.
void countingBlock(HostChannels& in, int length, int& t) {
    for (int i = 0; i < length; ++i, ++t) {
        in.samples[0][i] = t + 1;
        in.samples[1][i] = 2.0 * (t + 1);
    }
}

struct LongBlockCase {
    const char* name;
    int n;
    int block;
};

const LongBlockCase longBlockCases[] = {
    {"one-sample pictures", 1, 4097},
    {"three-sample pictures, a part left over", 3, 10000},
    {"smallest offered count, 546 pictures", 128, 70001},
    {"largest accepted count, two pictures and one sample", 32768, 65537},
};

TEST(RobustnessSignalPath, BlocksManyPicturesLongLeaveTheLastCompletePicture) {
    for (const LongBlockCase& c : longBlockCases) {
        SCOPED_TRACE(c.name);
        AllocatedPath path(c.n);
        SignalPath& s = path.s;
        s.smoothing = 0;
        s.normalize = 0;
        HostChannels in(c.block), out(c.block);
        int t = 0;
        countingBlock(in, c.block, t);

        EXPECT_EQ(processHostBlock(s, in.pins(), out.pins(), c.block), 1);
        EXPECT_EQ(s.fillCount, c.block % c.n);
        EXPECT_EQ(s.blockPos, 0);
        EXPECT_EQ(out.samples[0], in.samples[0]);
        EXPECT_EQ(out.samples[1], in.samples[1]);
        showLatestPicture(s, polarStage);

        const int pictures = c.block / c.n;
        const int first = (pictures - 1) * c.n; // first sample of the last picture processed
        for (int i = 0; i < c.n; ++i)
            ASSERT_EQ(s.midBuffer[i], 1.5 * (first + i + 1) * inv) << "index " << i;
        // The next picture has begun.
        for (int i = 0; i < s.fillCount; ++i)
            ASSERT_EQ(collectedLeft(s)[i], (pictures * c.n + i + 1) * inv) << "index " << i;
    }
}

TEST(RobustnessSignalPath, LengthsBelowOneTouchNothing) {
    const int lengths[] = {0, -1, -4096, INT_MIN};
    for (int length : lengths) {
        SCOPED_TRACE(length);
        AllocatedPath path(16);
        SignalPath& s = path.s;
        s.fillCount = 3;
        HostChannels in(8, 100.0), out(8, -7.0);
        EXPECT_EQ(processHostBlock(s, in.pins(), out.pins(), length), 1);
        EXPECT_EQ(s.fillCount, 3);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(out.samples[ch][i], -7.0);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(collectedLeft(s)[i], 0.0);
    }
}

// A picture position outside the buffers (a count changed without a reset) restarts the picture
// instead of collecting past the end.
TEST(RobustnessSignalPath, AnOutOfStepPicturePositionRestartsThePicture) {
    const int stale[] = {-7, -1, 16, 17, 1000, INT_MAX, INT_MIN};
    for (int fillCount : stale) {
        SCOPED_TRACE(fillCount);
        AllocatedPath path(16);
        SignalPath& s = path.s;
        s.fillCount = fillCount;
        HostChannels in(5, 32768.0), out(5);
        EXPECT_EQ(processHostBlock(s, in.pins(), out.pins(), 5), 1);
        EXPECT_EQ(s.fillCount, 5);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(collectedLeft(s)[i], i < 5 ? 1.0 : 0.0) << "index " << i;
    }
}

TEST(RobustnessSignalPath, BlocksWithoutBuffersOnlyPassThroughUntilTheNextAllocation) {
    SignalPath s;
    s.sampleCount = 4;
    s.smoothing = 0;
    ASSERT_TRUE(allocateBuffers(s));
    HostChannels in(6, 16384.0), out(6);
    processHostBlock(s, in.pins(), out.pins(), 6);
    releaseBuffers(s);

    HostChannels later(6, -8192.0), laterOut(6);
    EXPECT_EQ(processHostBlock(s, later.pins(), laterOut.pins(), 6), 1);
    EXPECT_EQ(laterOut.samples[0], later.samples[0]);
    EXPECT_EQ(s.fillCount, 0);
    EXPECT_EQ(s.leftBuffer, nullptr);
    EXPECT_FALSE(showLatestPicture(s, polarStage)); // nothing to work on

    ASSERT_TRUE(allocateBuffers(s));
    EXPECT_EQ(processHostBlock(s, later.pins(), laterOut.pins(), 6), 1);
    EXPECT_EQ(s.fillCount, 2);
    EXPECT_EQ(collectedLeft(s)[0], -0.25); // the new buffers took the block from their start
    releaseBuffers(s);
}

// Finite samples of any size stay finite through smoothing and normalization: the history keeps
// unnormalized values, which a convex blend cannot push past the largest sample.
TEST(RobustnessSignalPath, HugeFiniteSamplesGiveAFiniteNormalizedPicture) {
    const double huge = 1.7976931348623157e308;
    AllocatedPath path(8);
    SignalPath& s = path.s;
    s.smoothing = 0.3;
    s.normalize = 1;
    HostChannels in(8);
    for (int i = 0; i < 8; ++i) {
        in.samples[0][i] = i % 2 ? huge : -huge;
        in.samples[1][i] = huge / (i + 1);
    }
    for (int picture = 0; picture < 5; ++picture) {
        SCOPED_TRACE(picture);
        processHostBlock(s, in.pins(), nullptr, 8);
        showLatestPicture(s, polarStage);
        const PictureSlot& latest = s.slots[s.history];
        double peak = 0;
        for (int i = 0; i < 8; ++i) {
            const double values[] = {s.leftBuffer[i],       s.rightBuffer[i],      s.sideBuffer[i],
                                     s.midBuffer[i],        s.angleBuffer[i],      s.radiusBuffer[i],
                                     latest.historyLeft[i], latest.historyRight[i]};
            for (double v : values)
                ASSERT_TRUE(std::isfinite(v)) << "index " << i;
            peak = std::fmax(peak, std::fmax(std::fabs(s.leftBuffer[i]), std::fabs(s.rightBuffer[i])));
        }
        EXPECT_NEAR(peak, 1.0, 1e-15);
    }
}

} // namespace
