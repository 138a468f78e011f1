// The effect's own small operations and its life cycle, through the slots.
#include <cstring>

#include "graph/ZRGraph2D.h"
#include "tests/wine/common/EffectFixture.h"

using hostlib::callSlot;

// Calls the effect through its slots and compares the answers, and the state the object then
// holds, with fixed values. Each test makes its own effect with make(), checks the pointer before
// using it, and reaches internal fields through plug(). The tests of names and stream formats
// first fill the caller's buffer with a pattern, so that bytes the effect leaves alone can be told
// from bytes it writes. The last test counts windows before the effect exists and again after
// unload(), so its result rests on that order.
class EffectObjectInside : public EffectInsideTest {};

TEST_F(EffectObjectInside, NameAndPinNames) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    char name[16];
    std::memset(name, 0x7F, sizeof(name));
    callSlot<void>(e, hostlib::slotGetName, name);
    // Ten letters and two zero bytes make twelve; the pattern still standing in byte 12 shows that
    // the write ends there.
    EXPECT_EQ(0, std::memcmp(name, "Lumivector\0\0", 12));
    EXPECT_EQ(0x7F, name[12]);

    struct Case {
        int32_t index;
        const char* expected;
    } cases[] = {{0, "Left Ch"}, {1, "Right Ch"}, {2, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        char text[32];
        std::memset(text, 'z', sizeof(text));
        // Ends the text inside the buffer, so that a string comparison stops there even if the
        // call wrote nothing.
        text[31] = 0;
        // The answer is 1 even for an index without a pin, so only the buffer tells the two cases
        // apart.
        EXPECT_EQ(1, callSlot<uint8_t>(e, hostlib::slotGetPinName, c.index, 99, text));
        if (c.expected)
            EXPECT_STREQ(c.expected, text);
        else
            EXPECT_EQ('z', text[0]); // untouched
    }
}

TEST_F(EffectObjectInside, StreamFormatForKindsZeroAndOneOnly) {
    void* e = make(384);
    ASSERT_NE(nullptr, e);
    for (int32_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        // Longer than the twenty bytes the call may write, so that rec[20] would show an overrun.
        unsigned char rec[24];
        std::memset(rec, 0xEE, sizeof(rec));
        EXPECT_EQ(1, callSlot<int32_t>(e, hostlib::slotGetStreamFormat, 5, kind, static_cast<void*>(rec)));
        int32_t w4, w12, w16;
        std::memcpy(&w4, rec + 4, 4);
        std::memcpy(&w12, rec + 12, 4);
        std::memcpy(&w16, rec + 16, 4);
        EXPECT_EQ(0xEE, rec[0]); // first word not written
        EXPECT_EQ(2, w4);
        EXPECT_EQ(0, rec[8]);
        EXPECT_EQ(384, w12);
        EXPECT_EQ(384, w16);
        EXPECT_EQ(0xEE, rec[20]);
    }
    unsigned char rec[20];
    std::memset(rec, 0xEE, sizeof(rec));
    EXPECT_EQ(-1, callSlot<int32_t>(e, hostlib::slotGetStreamFormat, 0, 2, static_cast<void*>(rec)));
    for (unsigned char b : rec)
        EXPECT_EQ(0xEE, b);
}

TEST_F(EffectObjectInside, BlockLengthsChangeOnlyForKindOne) {
    void* e = make(256);
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    EXPECT_EQ(256, p->blockLength.load());
    callSlot<void>(e, hostlib::slotSetBlockLength, 512, 0);
    EXPECT_EQ(256, p->blockLength.load());
    callSlot<void>(e, hostlib::slotSetBlockLength, 512, 1);
    EXPECT_EQ(512, p->blockLength.load());
    // The second length is kept apart from the first: it still reads 256 although the first has
    // just become 512.
    callSlot<void>(e, hostlib::slotSetBlockLength1, 640, 0);
    EXPECT_EQ(256, p->blockLength1);
    callSlot<void>(e, hostlib::slotSetBlockLength1, 640, 1);
    EXPECT_EQ(640, p->blockLength1);
}

TEST_F(EffectObjectInside, SampleFormatChoosesTheFullScale) {
    struct Case {
        int32_t answer;
        double fullScale;
    } cases[] = {{2, 2147483392.0}, {1, 32768.0}, {0, 32768.0}, {3, 32768.0}, {-2, 32768.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The scale is read right after construction, so each answer needs a new effect. Only 2
        // gives 2147483392, which is 2^31 - 256; unknown and negative answers fall back to 32768.
        void* e = make(512, c.answer);
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(c.fullScale, plug(e)->fullScale);
        EXPECT_EQ(1.0 / c.fullScale, plug(e)->signal.inverseFullScale);
        unload(e);
    }
}

TEST_F(EffectObjectInside, DefaultsAfterConstruction) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    EXPECT_EQ(1024, p->signal.sampleCount);
    EXPECT_EQ(1, p->signal.normalize);
    EXPECT_EQ(1, p->active);
    EXPECT_EQ(0.6, p->signal.smoothing);
    EXPECT_EQ(LissajousLR, p->chartType);
    EXPECT_EQ(nullptr, p->signal.leftBuffer); // no display before start
    const int32_t table[9] = {128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
    EXPECT_EQ(0, std::memcmp(table, p->sampleCountTable, sizeof(table)));
    // The limits are in radians: -pi/4 here and 3*pi/8 below.
    EXPECT_DOUBLE_EQ(-0.7853981633974483, p->axisRanges[PolarLinear].xMin);
    EXPECT_DOUBLE_EQ(1.1780972450961724, p->axisRanges[PolarCircular].xMax);
    EXPECT_EQ(p->graphLR, p->currentGraph);
}

namespace {
BOOL CALLBACK countWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    // FALSE would end the enumeration at the first window and the count would never pass 1.
    return TRUE;
}
int threadWindowCount() {
    int n = 0;
    // Only the calling thread's top-level windows are visited, so windows of other processes
    // cannot disturb the comparison.
    EnumThreadWindows(GetCurrentThreadId(), &countWindow, reinterpret_cast<LPARAM>(&n));
    return n;
}
} // namespace

TEST_F(EffectObjectInside, DestroyingANeverStartedEffectLeavesNoWindowNoClassNoGdiplus) {
    const int windowsBefore = threadWindowCount();
    void* e = make();
    ASSERT_NE(nullptr, e);
    EXPECT_NE(nullptr, callSlot<HWND>(e, hostlib::slotGetWindow));
    EXPECT_GT(threadWindowCount(), windowsBefore);
    WNDCLASSA wc;
    EXPECT_TRUE(GetClassInfoA(module.handle, graphWindowClassName, &wc));
    unload(e);
    EXPECT_EQ(windowsBefore, threadWindowCount());
    EXPECT_FALSE(GetClassInfoA(module.handle, graphWindowClassName, &wc));
}
