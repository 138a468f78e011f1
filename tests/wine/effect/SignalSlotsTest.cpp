// process() through slot 3: pass-through, collection into pictures, and the guards.
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "tests/wine/common/EffectFixture.h"

using hostlib::callSlot;

class SignalSlotsInside : public EffectInsideTest {};

TEST_F(SignalSlotsInside, PassThroughIsBitExactAndSkipsMissingOutputs) {
    void* e = make(64);
    ASSERT_NE(nullptr, e);
    start(e);
    HostBlock b(64);
    for (int i = 0; i < 64; ++i) {
        b.left[i] = i * 1.5 - 7;
        b.right[i] = -i * 300.25;
    }
    b.left[5] = std::numeric_limits<double>::quiet_NaN();
    b.right[9] = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(1, b.process(e));
    EXPECT_EQ(0, std::memcmp(b.left.data(), b.outLeft.data(), 64 * sizeof(double)));
    EXPECT_EQ(0, std::memcmp(b.right.data(), b.outRight.data(), 64 * sizeof(double)));

    // A missing input gives zeros; a missing output is skipped, the other still passed.
    b.in[0] = nullptr;
    b.out[1] = nullptr;
    for (auto& v : b.outRight)
        v = 42;
    EXPECT_EQ(1, b.process(e));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(0.0, b.outLeft[i]);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(42.0, b.outRight[i]);
}

TEST_F(SignalSlotsInside, PicturesCompleteAcrossAndWithinBlocks) {
    struct Case {
        int32_t n;
        int calls;
        int fillAfter;
    } cases[] = {{1024, 1, 512}, {1024, 2, 0}, {128, 1, 0}, {1000, 2, 24}, {1000, 4, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.n << ", calls " << c.calls);
        void* e = make(512);
        ASSERT_NE(nullptr, e);
        setInt(e, 0, c.n); // before start: allocates at once, the effect is still active
        start(e);
        PlugIn* p = plug(e);
        ASSERT_NE(nullptr, p->signal.leftBuffer);
        HostBlock b(512);
        b.fill(16384.0, 8192.0); // 0.5 and 0.25 of the 16-bit scale
        for (int i = 0; i < c.calls; ++i)
            b.process(e);
        EXPECT_EQ(c.fillAfter, p->signal.fillCount);
        EXPECT_EQ(0, p->signal.blockPos);
        unload(e);
    }
}

TEST_F(SignalSlotsInside, ACompletePictureIsNormalizedAndSmoothed) {
    void* e = make(512);
    ASSERT_NE(nullptr, e);
    start(e);
    PlugIn* p = plug(e);
    HostBlock b(512);
    b.fill(8192.0, -16384.0); // L 0.25, R -0.5
    // Smoothing 0.6: first picture is 0.4 of the input; normalization makes the larger peak 1.
    b.process(e);
    b.process(e);
    showLatestPicture(p->signal, polarStage); // as the display takes it
    EXPECT_NEAR(0.5, p->signal.leftBuffer[100], 1e-12);
    EXPECT_NEAR(-1.0, p->signal.rightBuffer[100], 1e-12);
    EXPECT_NEAR(-0.75, p->signal.sideBuffer[100], 1e-12);
    EXPECT_NEAR(-0.25, p->signal.midBuffer[100], 1e-12);
    // The history keeps the unnormalized picture: worked out as the next one comes in.
    b.process(e);
    EXPECT_NEAR(0.4 * 0.25, p->signal.slots[p->signal.collecting].historyLeft[100], 1e-12);
}

TEST_F(SignalSlotsInside, NothingIsCollectedWithoutBuffersOrWithANegativeLength) {
    void* e = make(512);
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    HostBlock b(512);
    b.fill(1000, 2000);
    EXPECT_EQ(1, b.process(e)); // before start: no buffers
    EXPECT_EQ(0, p->signal.fillCount);
    EXPECT_EQ(1000.0, b.outLeft[7]);

    start(e);
    callSlot<void>(e, hostlib::slotSetBlockLength, -512, 1);
    for (auto& v : b.outLeft)
        v = -3;
    EXPECT_EQ(1, b.process(e));
    EXPECT_EQ(0, p->signal.fillCount);
    EXPECT_EQ(-3.0, b.outLeft[0]); // nothing copied

    // A stopped sample-count change leaves no buffers; process still passes audio through.
    stop(e);
    callSlot<void>(e, hostlib::slotSetBlockLength, 512, 1);
    setInt(e, 0, 2048);
    EXPECT_EQ(nullptr, p->signal.leftBuffer);
    EXPECT_EQ(1, b.process(e));
    EXPECT_EQ(1000.0, b.outLeft[0]);
}

TEST_F(SignalSlotsInside, SampleCountChangesNeverRaceTheAudioThread) {
    void* e = make(256);
    ASSERT_NE(nullptr, e);
    start(e);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        HostBlock b(256);
        b.fill(10000, -10000);
        while (!done.load())
            b.process(e);
    });
    const int32_t counts[] = {128, 8192, 1000, 4096, 333, 32768, 1024};
    for (int i = 0; i < 301; ++i)
        setInt(e, 0, counts[i % 7]); // ends on 1024
    done = true;
    audio.join();
    EXPECT_EQ(1024, plug(e)->signal.sampleCount);
    EXPECT_EQ(1024, plug(e)->signal.bufferLength);
}
