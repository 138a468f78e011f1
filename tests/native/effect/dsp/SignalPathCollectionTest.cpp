/*
 * Checks how processHostBlock passes host blocks through and collects them into pictures of N
 * samples. The tests feed HostChannels blocks to a SignalPath and compare the outputs, the fill
 * count and the collected samples with values worked out from the input; showLatestPicture has to
 * run before a finished picture is read. Outputs are unscaled copies, while collected samples are
 * the host's times 1/32768. Three tables drive the tests of picture boundaries, missing pins and
 * blocks that cannot be collected.
 */
#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include "effect/dsp/VectorOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace {

// A power of two, so scaling the samples compared here is exact and the tests can ask for equality
// without a tolerance.
constexpr double inv = 1.0 / 32768.0;

// Host sample t (counted from the first call) is t + 1 on the left and twice that on the right,
// so that with smoothing and normalization off every processed picture names its first sample:
// side = (t + 1) / 2, mid = 3 (t + 1) / 2, all exact.
struct ScheduleCase {
    const char* name;
    int n;
    int block;
    std::vector<int> fillAfter;     // fillCount after each call
    std::vector<int> picturesAfter; // pictures completed so far after each call
};

// After k calls the fill is k * block modulo N, and the pictures are the whole part of k * block /
// N. For N 7 and blocks of 3, five calls bring 15 samples: 2 pictures and a fill of 1.
const ScheduleCase scheduleCases[] = {
    {"a picture spans two blocks", 1024, 512, {512, 0, 512, 0}, {0, 1, 1, 2}},
    {"four pictures in one block", 128, 512, {0, 0}, {4, 8}},
    {"a carry of 24 and then 48", 1000, 512, {512, 24, 536, 48}, {0, 1, 1, 2}},
    {"odd lengths", 7, 3, {3, 6, 2, 5, 1}, {0, 0, 1, 1, 2}},
};

TEST(SignalPathCollection, PicturesCompleteWhereTheSamplesSay) {
    for (const ScheduleCase& c : scheduleCases) {
        SCOPED_TRACE(c.name);
        AllocatedPath path(c.n);
        SignalPath& s = path.s;
        s.smoothing = 0;
        s.normalize = 0;
        HostChannels in(c.block), out(c.block);
        // Runs on across the calls of a case, so a sample's value tells its place in the whole
        // stream and not just in its block.
        int t = 0;
        for (std::size_t call = 0; call < c.fillAfter.size(); ++call) {
            SCOPED_TRACE(testing::Message() << "call " << call + 1);
            for (int i = 0; i < c.block; ++i, ++t) {
                in.samples[0][i] = t + 1;
                in.samples[1][i] = 2.0 * (t + 1);
            }
            EXPECT_EQ(processHostBlock(s, in.pins(), out.pins(), c.block), 1);
            EXPECT_EQ(s.fillCount, c.fillAfter[call]);
            // blockPos is back at 0 after each call, whether or not the block ended on a picture
            // boundary.
            EXPECT_EQ(s.blockPos, 0);
            showLatestPicture(s, polarStage);
            const int done = c.picturesAfter[call];
            if (done > 0) {
                // When one call completes several pictures, the last is the one shown. With N 128
                // the first call completes 4, so the shown one starts at sample 3 * 128 = 384.
                const int first = (done - 1) * c.n; // first sample of the last picture processed
                for (int i = 0; i < c.n; ++i) {
                    ASSERT_EQ(s.sideBuffer[i], 0.5 * (first + i + 1) * inv) << "index " << i;
                    ASSERT_EQ(s.midBuffer[i], 1.5 * (first + i + 1) * inv) << "index " << i;
                }
            } else {
                // Until a first picture is complete, the shown buffers keep the zeros they were
                // allocated with.
                EXPECT_EQ(s.midBuffer[0], 0.0);
            }
            // The carried part of the next picture is already in place.
            for (int i = 0; i < s.fillCount; ++i) {
                // With N 1000, the second call leaves 24 samples in place, and the first of them
                // is host value 1001.
                ASSERT_EQ(collectedLeft(s)[i], (done * c.n + i + 1) * inv) << "index " << i;
                ASSERT_EQ(collectedRight(s)[i], 2.0 * (done * c.n + i + 1) * inv) << "index " << i;
            }
        }
    }
}

// Which host pins carry samples in a call; the collection of N 1024 from a block of 512 never
// completes a picture, so the picture buffers show exactly what was collected.
struct PinCase {
    const char* name;
    bool input[2];
    bool output[2];
};

const PinCase pinCases[] = {
    {"all pins present", {true, true}, {true, true}},
    {"left output missing", {true, true}, {false, true}},
    {"right output missing", {true, true}, {true, false}},
    {"left input missing", {false, true}, {true, true}},
    {"right input missing", {true, false}, {true, true}},
    {"both inputs missing", {false, false}, {true, true}},
    {"nothing but one output", {false, false}, {false, true}},
};

TEST(SignalPathCollection, MissingPinsGiveZerosOrAreSkipped) {
    constexpr int block = 512;
    constexpr double untouched = 7.0;
    for (const PinCase& c : pinCases) {
        SCOPED_TRACE(c.name);
        AllocatedPath path(1024);
        SignalPath& s = path.s;
        // The pointers can be kept across the call because 512 samples do not complete a picture
        // of 1024.
        double* picture[2] = {collectedLeft(s), collectedRight(s)};
        for (int ch = 0; ch < 2; ++ch)
            fill(untouched, picture[ch], 1024);
        // No input here is 7.0, scaled or not, so a 7.0 read back later means that nothing was
        // written there.
        HostChannels in(block), out(block, untouched);
        for (int i = 0; i < block; ++i) {
            // The two ramps differ in slope and start, so swapped channels or shifted samples
            // would show.
            in.samples[0][i] = 100.0 * i - 20000.0;
            in.samples[1][i] = -50.0 * i + 3000.0;
        }
        for (int ch = 0; ch < 2; ++ch) {
            if (!c.input[ch]) in.drop(ch);
            if (!c.output[ch]) out.drop(ch);
        }
        processHostBlock(s, in.pins(), out.pins(), block);
        EXPECT_EQ(s.fillCount, block);
        for (int ch = 0; ch < 2; ++ch) {
            SCOPED_TRACE(ch == 0 ? "left" : "right");
            for (int i = 0; i < block; ++i) {
                // A missing input counts as silence: zeros reach both its output and the
                // collection. A missing output is only skipped, and its channel is still
                // collected.
                const double host = c.input[ch] ? in.samples[ch][i] : 0.0;
                ASSERT_EQ(out.samples[ch][i], c.output[ch] ? host : untouched) << "index " << i;
                ASSERT_EQ(picture[ch][i], host * inv) << "index " << i;
            }
            EXPECT_EQ(picture[ch][block], untouched); // nothing beyond the block
        }
    }
}

TEST(SignalPathCollection, PassThroughCopiesTheBytesAsGiven) {
    const double odd[] = {
        fromBits(0x7FF8000000000123ull), // quiet NaN with a payload
        fromBits(0x7FF0000000000001ull), // signalling NaN
        fromBits(0xFFF800000000BEEFull), // negative NaN with a payload
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        -0.0,
        std::numeric_limits<double>::denorm_min(),
        -1e-310, // denormal, which flush-to-zero arithmetic would lose
        std::numeric_limits<double>::max(),
        32767.0,
        -32768.0,
    };
    constexpr int block = sizeof(odd) / sizeof(odd[0]);
    AllocatedPath path(1024);
    HostChannels in(block), out(block, 1.0);
    for (int i = 0; i < block; ++i) {
        in.samples[0][i] = odd[i];
        in.samples[1][i] = odd[block - 1 - i];
    }
    processHostBlock(path.s, in.pins(), out.pins(), block);
    // Bits are compared because a NaN is unequal even to itself, while -0.0 and 0.0 are equal as
    // numbers.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block; ++i)
            EXPECT_EQ(bitsOf(out.samples[ch][i]), bitsOf(in.samples[ch][i]))
                << "channel " << ch << " index " << i;

    // In place: the host hands the same buffer as input and output.
    HostChannels same(block);
    same.samples[0] = in.samples[0];
    same.samples[1] = in.samples[1];
    processHostBlock(path.s, same.pins(), same.pins(), block);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block; ++i)
            EXPECT_EQ(bitsOf(same.samples[ch][i]), bitsOf(in.samples[ch][i]));
}

TEST(SignalPathCollection, NonFiniteSamplesAreCollectedAsZero) {
    constexpr int block = 512;
    constexpr int n = 128;
    AllocatedPath path(n);
    SignalPath& s = path.s; // smoothing 0.6 and normalization on, as constructed
    HostChannels in(block, 1000.0), out(block);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The block holds four pictures of 128; the bad samples fall in the first, second, first and
    // fourth. With smoothing on, a NaN that got into the history would carry over into each later
    // picture.
    in.samples[0][3] = nan;
    in.samples[0][n + 5] = inf;
    in.samples[1][7] = -inf;
    in.samples[1][block - 1] = nan; // lands in the last picture of the block
    processHostBlock(s, in.pins(), out.pins(), block);
    showLatestPicture(s, polarStage);
    const PictureSlot& latest = s.slots[s.history];
    // The slot's own samples and history are read as well as the shown six, since a bad value
    // there could surface only in a later picture.
    const double* all[] = {s.leftBuffer,       s.rightBuffer,       s.sideBuffer,     s.midBuffer,
                           s.angleBuffer,      s.radiusBuffer,      latest.left,      latest.right,
                           latest.historyLeft, latest.historyRight, collectedLeft(s), collectedRight(s)};
    for (const double* b : all)
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(std::isfinite(b[i])) << "index " << i;
    EXPECT_TRUE(std::isnan(out.samples[0][3])); // the pass-through keeps it

    // Partial collection shows the zero in place of the NaN, its neighbours scaled as usual.
    AllocatedPath partial(1024);
    processHostBlock(partial.s, in.pins(), out.pins(), block);
    // Compared as bits so that the replacement has to be +0.0; -0.0 would pass as a number.
    EXPECT_EQ(bitsOf(collectedLeft(partial.s)[3]), bitsOf(0.0));
    EXPECT_EQ(collectedLeft(partial.s)[2], 1000.0 * inv);
    EXPECT_EQ(collectedLeft(partial.s)[4], 1000.0 * inv);
    EXPECT_EQ(collectedRight(partial.s)[7], 0.0);
    EXPECT_EQ(collectedRight(partial.s)[block - 1], 0.0);
}

// Calls that pass through what they can and leave the picture alone.
enum class Obstacle { noBuffers, negativeLength, zeroLength, lockHeld };

struct NoCollectionCase {
    const char* name;
    Obstacle obstacle;
    // Whether the input should reach the output. Where it is false, the output keeps its initial
    // 9.0.
    bool copies;
};

const NoCollectionCase noCollectionCases[] = {
    {"buffers not allocated", Obstacle::noBuffers, true},
    {"negative block length", Obstacle::negativeLength, false},
    {"zero block length", Obstacle::zeroLength, false},
    {"a control thread holds the buffer lock", Obstacle::lockHeld, true},
};

TEST(SignalPathCollection, BlocksThatCannotBeCollectedStillPassThrough) {
    constexpr int block = 64;
    for (const NoCollectionCase& c : noCollectionCases) {
        SCOPED_TRACE(c.name);
        SignalPath s;
        s.sampleCount = 128;
        if (c.obstacle != Obstacle::noBuffers) allocateBuffers(s);
        // Set after allocateBuffers, which resets the fill to 0; a value other than 0 shows that
        // the call leaves it alone.
        s.fillCount = 5;
        if (s.bufferLength > 0) fill(-3.0, collectedLeft(s), 128);
        // The test plays the control thread on its own thread, so processHostBlock must give up at
        // once: if it waited for the lock, nobody would release it.
        if (c.obstacle == Obstacle::lockHeld) s.bufferLock.lock();
        const int length = c.obstacle == Obstacle::negativeLength ? -block
                           : c.obstacle == Obstacle::zeroLength   ? 0
                                                                  : block;
        HostChannels in(block, 1234.0), out(block, 9.0);
        EXPECT_EQ(processHostBlock(s, in.pins(), out.pins(), length), 1);
        if (c.obstacle == Obstacle::lockHeld) {
            // tryLock would succeed if processHostBlock had released a lock it never took.
            EXPECT_FALSE(s.bufferLock.tryLock()); // still the control thread's
            s.bufferLock.unlock();
        }
        EXPECT_EQ(s.fillCount, 5);
        EXPECT_EQ(s.blockPos, 0);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                ASSERT_EQ(out.samples[ch][i], c.copies ? 1234.0 : 9.0);
        if (s.bufferLength > 0) {
            for (int i = 0; i < 128; ++i)
                EXPECT_EQ(collectedLeft(s)[i], -3.0);
        }
        releaseBuffers(s);
    }
}

// The three calls bring the fill to 32, 64 and 96, short of the 128 that complete a picture, so
// the samples of each call can be read at their own offset.
TEST(SignalPathCollection, NullPinArraysCountAsMissingChannels) {
    constexpr int block = 32;
    AllocatedPath path(128);
    SignalPath& s = path.s;
    fill(5.0, collectedLeft(s), 128);
    HostChannels in(block, 300.0), out(block, 9.0);

    // Without an input array the outputs are overwritten with zeros, and zeros replace the 5.0 in
    // the collection.
    EXPECT_EQ(processHostBlock(s, nullptr, out.pins(), block), 1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block; ++i)
            ASSERT_EQ(out.samples[ch][i], 0.0);
    for (int i = 0; i < block; ++i)
        ASSERT_EQ(collectedLeft(s)[i], 0.0);

    // Without an output array there is nowhere to copy to, but the block is collected all the
    // same.
    EXPECT_EQ(processHostBlock(s, in.pins(), nullptr, block), 1);
    EXPECT_EQ(s.fillCount, 2 * block);
    for (int i = block; i < 2 * block; ++i)
        ASSERT_EQ(collectedLeft(s)[i], 300.0 * inv);

    // Null entries inside the arrays: no left input, no right output.
    double** inputs[2] = {nullptr, in.entries[1]};
    double** outputs[2] = {out.entries[0], nullptr};
    out.samples[0].assign(block, 9.0);
    out.samples[1].assign(block, 9.0);
    EXPECT_EQ(processHostBlock(s, inputs, outputs, block), 1);
    EXPECT_EQ(s.fillCount, 3 * block);
    for (int i = 0; i < block; ++i) {
        ASSERT_EQ(out.samples[0][i], 0.0);
        ASSERT_EQ(out.samples[1][i], 9.0);
        ASSERT_EQ(collectedLeft(s)[2 * block + i], 0.0);
        ASSERT_EQ(collectedRight(s)[2 * block + i], 300.0 * inv);
    }
}

#if defined(__SSE2__)
// The caller's state differs from the guarded one in both flush bits and has its own rounding
// mode, so a restore that touched only some of these bits would be noticed.
TEST(SignalPathCollection, RunsWithDenormalsFlushedAndRestoresTheCallersState) {
    AllocatedPath path(1024);
    HostChannels in(8, 1e-310), out(8);
    const unsigned int callers = (_mm_getcsr() & ~0x8040u) | 0x6000u; // round toward zero, no flushing
    const unsigned int saved = _mm_getcsr();
    _mm_setcsr(callers);
    processHostBlock(path.s, in.pins(), out.pins(), 8);
    const unsigned int after = _mm_getcsr();
    // The test's own state returns before the expectations, and the register was read before that,
    // so after holds what processHostBlock left.
    _mm_setcsr(saved);
    EXPECT_EQ(after, callers);
    EXPECT_EQ(bitsOf(out.samples[0][0]), bitsOf(1e-310)); // copied untouched
    // Without flushing, 1e-310 / 32768 would be about 3e-315, still a nonzero denormal, so an
    // exact 0.0 shows that the flush was on while collecting.
    EXPECT_EQ(collectedLeft(path.s)[0], 0.0);             // read as zero
}
#endif

} // namespace
