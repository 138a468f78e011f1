/*
 * Checks the life of a SignalPath's buffers. allocateBuffers takes the length from sampleCount,
 * hands out zeroed buffers and restarts the collection; a count below one leaves the path with
 * none, as releaseBuffers does. buffersOf gathers the pointers that the two expect helpers
 * examine. The last test checks that clearing the history leaves the collected samples alone.
 */
#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include "effect/dsp/VectorOps.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

// The shown picture's six and each slot's four.
std::vector<double*> buffersOf(const SignalPath& s) {
    std::vector<double*> all = {s.leftBuffer, s.rightBuffer, s.sideBuffer,
                                s.midBuffer,  s.angleBuffer, s.radiusBuffer};
    for (const PictureSlot& slot : s.slots) {
        all.push_back(slot.left);
        all.push_back(slot.right);
        all.push_back(slot.historyLeft);
        all.push_back(slot.historyRight);
    }
    return all;
}

void expectZeroedBuffers(const SignalPath& s, int n) {
    const std::vector<double*> buffers = buffersOf(s);
    // A set drops duplicates, so a size of 18 shows that the 6 shown buffers and the 3 * 4 of the
    // slots are all distinct.
    EXPECT_EQ(std::set<double*>(buffers.begin(), buffers.end()).size(), 18u);
    EXPECT_EQ(s.bufferLength, n);
    for (double* b : buffers) {
        // An assertion, not an expectation: the loop below reads through the pointer.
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
        // Gives the reallocation a fill to reset, kept below the new length: 77 for the first
        // three lengths, 0 for length 1.
        s.fillCount = 77 % n;
        // From the second round on, the old buffers are dirtied first, so memory reused without
        // zeroing would fail. They still have the old length here, hence bufferLength and not n.
        if (s.leftBuffer)
            for (double* b : buffersOf(s))
                fill(3.0, b, s.bufferLength);
        s.sampleCount = n;
        EXPECT_TRUE(allocateBuffers(s));
        expectZeroedBuffers(s, n);
        EXPECT_EQ(s.shownNumber, 0u);
        EXPECT_EQ(s.completed, 0u);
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

// A clear takes effect for the picture being collected: it blends zeros instead of the history
// the picture before left, and the samples already collected stay.
TEST(SignalPathBuffers, ClearingTheHistoryBlendsZerosIntoTheNextPicture) {
    AllocatedPath path(33);
    SignalPath& s = path.s;
    s.smoothing = 0.5;
    s.normalize = 0;
    feedConstantPicture(s, 0.5, -0.25); // history 0.25, -0.125
    // The clear falls inside a picture: 12 samples come before it and 21 after, which together
    // complete the 33.
    HostChannels in(12, 0.5 * 32768.0), out(12);
    processHostBlock(s, in.pins(), out.pins(), 12);
    clearSmoothingHistory(s);
    EXPECT_EQ(s.fillCount, 12);
    EXPECT_EQ(collectedLeft(s)[11], 0.5);
    HostChannels rest(21, 0.5 * 32768.0), restOut(21);
    processHostBlock(s, rest.pins(), restOut.pins(), 21);
    showLatestPicture(s, polarStage);
    for (int i = 0; i < 33; ++i)
        ASSERT_EQ(s.leftBuffer[i], 0.25) << "index " << i; // 0 * 0.5 + 0.5 * 0.5, not 0.25 + 0.125

    SignalPath empty;
    clearSmoothingHistory(empty); // no buffers: nothing to clear
    EXPECT_EQ(empty.slots[0].historyLeft, nullptr);
}

} // namespace
