#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include "effect/dsp/VectorOps.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

std::vector<double*> buffersOf(const SignalPath& s) {
    return {s.leftBuffer,  s.rightBuffer,  s.sideBuffer, s.midBuffer,
            s.angleBuffer, s.radiusBuffer, s.prevLeft,   s.prevRight};
}

void expectEightZeroedBuffers(const SignalPath& s, int n) {
    const std::vector<double*> buffers = buffersOf(s);
    EXPECT_EQ(std::set<double*>(buffers.begin(), buffers.end()).size(), 8u);
    EXPECT_EQ(s.bufferLength, n);
    for (double* b : buffers) {
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(b[i], 0.0);
    }
}

void expectNoBuffers(const SignalPath& s) {
    for (double* b : buffersOf(s))
        EXPECT_EQ(b, nullptr);
    EXPECT_EQ(s.bufferLength, 0);
}

TEST(SignalPathBuffers, ReallocationGivesZeroedBuffersOfTheNewLengthAndANewPicture) {
    SignalPath s;
    const int lengths[] = {1024, 128, 8192, 1};
    for (int n : lengths) {
        SCOPED_TRACE(n);
        s.fillCount = 77 % n;
        if (s.leftBuffer)
            for (double* b : buffersOf(s))
                fill(3.0, b, s.bufferLength);
        s.sampleCount = n;
        EXPECT_TRUE(allocateBuffers(s));
        expectEightZeroedBuffers(s, n);
        EXPECT_EQ(s.fillCount, 0);
        EXPECT_EQ(s.blockPos, 0);
        EXPECT_FALSE(s.bufferLock.locked.load());
    }
    releaseBuffers(s);
    expectNoBuffers(s);
    releaseBuffers(s); // twice is harmless
    expectNoBuffers(s);
}

TEST(SignalPathBuffers, CountsBelowOneAllocateNothingAndReleaseThePreviousBuffers) {
    const int counts[] = {0, -1, INT_MIN};
    for (int n : counts) {
        SCOPED_TRACE(n);
        AllocatedPath path(256);
        path.s.fillCount = 10;
        path.s.sampleCount = n;
        EXPECT_FALSE(allocateBuffers(path.s));
        expectNoBuffers(path.s);
        EXPECT_EQ(path.s.fillCount, 0);
    }
}

TEST(SignalPathBuffers, ClearingTheHistoryZeroesOnlyTheHistory) {
    AllocatedPath path(33);
    SignalPath& s = path.s;
    for (double* b : buffersOf(s))
        fill(0.5, b, 33);
    s.fillCount = 12;
    clearSmoothingHistory(s);
    for (int i = 0; i < 33; ++i) {
        ASSERT_EQ(s.prevLeft[i], 0.0);
        ASSERT_EQ(s.prevRight[i], 0.0);
        ASSERT_EQ(s.leftBuffer[i], 0.5);
        ASSERT_EQ(s.radiusBuffer[i], 0.5);
    }
    EXPECT_EQ(s.fillCount, 12);

    SignalPath empty;
    clearSmoothingHistory(empty); // no buffers: nothing to clear
    EXPECT_EQ(empty.prevLeft, nullptr);
}

} // namespace
