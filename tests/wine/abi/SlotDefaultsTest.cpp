// The defaults of the 26-slot interface, on an effect that overrides nothing, called by slot index.
#include <cstring>

#include "abi/ZREffect.h"
#include "tests/wine/common/ModuleFixture.h"

using hostlib::callSlot;

namespace {

// Calls every slot of an effect that overrides only its ending, so the position in the interface
// is what gets tested. recordingCallback plays the host: it logs the code and both arguments in
// the shared calls vector and answers 4000 plus the code, so a forwarded answer can't be mistaken
// for a default of 0 or 1. Slot 0 ends each instance, counted in a static that outlives them.
struct Call {
    int32_t code, a, b;
};
std::vector<Call> calls;
int32_t recordingCallback(ZREffect*, int32_t code, int32_t a, int32_t b) {
    calls.push_back({code, a, b});
    return 4000 + code;
}

// The least effect: overrides nothing but the deleting destructor's bookkeeping.
class BareEffect : public ZREffect {
  public:
    using ZREffect::ZREffect;
    static int destroyed;
    // The destructor is run by hand, so the storage is released only when bit 0 is set. The
    // pointer returned is just an address to compare, since the object has already ended.
    void* deletingDestructor(unsigned flags) override {
        ++destroyed;
        this->~BareEffect();
        if (flags & 1) ::operator delete(this);
        return this;
    }

  protected:
    ~BareEffect() = default;
};
int BareEffect::destroyed = 0;

} // namespace

TEST(SlotDefaults, EveryDefaultAnswersAsTheHostExpects) {
    ZREffect* e = new BareEffect(&recordingCallback, 0, nullptr);
    // The three buffers start with known contents, so the checks near the end reveal a default
    // that wrote through its pointer.
    char text[16];
    std::memset(text, 'x', sizeof(text));
    double value = 0.25;
    uint8_t record[20];
    std::memset(record, 0xCC, sizeof(record));

    EXPECT_EQ(1,
              callSlot<int32_t>(e, 3, static_cast<double***>(nullptr), static_cast<double***>(nullptr), 0));
    EXPECT_EQ(0, callSlot<uint8_t>(e, 5, 0, 0, text));
    EXPECT_EQ(0, callSlot<int32_t>(e, 11, 0, static_cast<void*>(&value)));
    EXPECT_EQ(0, callSlot<int32_t>(e, 12, 0, 0, static_cast<void*>(record)));
    EXPECT_EQ(nullptr, callSlot<HWND>(e, 13));
    EXPECT_EQ(0, callSlot<int32_t>(e, 14, 9));
    EXPECT_EQ(1, callSlot<int32_t>(e, 15, 1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(1, callSlot<int32_t>(e, 16, 1, 2));
    EXPECT_EQ(0, callSlot<int32_t>(e, 22, 1, 2, 3));
    EXPECT_EQ(0, callSlot<int32_t>(e, 23, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    EXPECT_EQ(0, callSlot<int32_t>(e, 24, 2, 1, 2, &value));
    // Operations without a result change nothing the host can see.
    callSlot<void>(e, 1, text);
    callSlot<void>(e, 2);
    callSlot<void>(e, 4);
    callSlot<void>(e, 10, 2, static_cast<void*>(&value), 0);
    callSlot<void>(e, 17);
    callSlot<void>(e, 18);
    callSlot<void>(e, 19, 64, 1);
    callSlot<void>(e, 20, 64, 1);
    callSlot<void>(e, 21, 1, 2, 3);
    callSlot<void>(e, 25);
    EXPECT_EQ('x', text[0]);
    EXPECT_EQ(0.25, value);
    EXPECT_EQ(0xCC, record[0]);
    callSlot<void*>(e, 0, 1u);
}

TEST(SlotDefaults, ForwardingPassesArgumentsAndTheHostsAnswer) {
    // The vector is shared between tests. Clearing it before construction also means the count of
    // four below leaves no room for a callback from the constructor.
    calls.clear();
    ZREffect* e = new BareEffect(&recordingCallback, 0, nullptr);
    EXPECT_EQ(4129, callSlot<int32_t>(e, 6));
    EXPECT_EQ(4130, callSlot<int32_t>(e, 7));
    // Different numbers, one of them negative, expose swapped or dropped arguments.
    EXPECT_EQ(4002, callSlot<int32_t>(e, 8, 11, -12));
    EXPECT_EQ(4003, callSlot<int32_t>(e, 9, 13, 14));
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(129, calls[0].code);
    EXPECT_EQ(130, calls[1].code);
    EXPECT_EQ(2, calls[2].code);
    EXPECT_EQ(11, calls[2].a);
    EXPECT_EQ(-12, calls[2].b);
    EXPECT_EQ(3, calls[3].code);
    EXPECT_EQ(13, calls[3].a);
    EXPECT_EQ(14, calls[3].b);
    callSlot<void*>(e, 0, 1u);
}

TEST(SlotDefaults, SlotZeroDestroysAndFreesOnlyWithBitZero) {
    // Flags 0: destroyed in place, storage stays ours.
    alignas(ZREffect) unsigned char storage[sizeof(BareEffect)];
    ZREffect* inPlace = new (storage) BareEffect(&recordingCallback, 0, nullptr);
    // The counter also grows in the other tests, so only the difference from here counts.
    int before = BareEffect::destroyed;
    EXPECT_EQ(static_cast<void*>(inPlace), callSlot<void*>(inPlace, 0, 0u));
    EXPECT_EQ(before + 1, BareEffect::destroyed);

    // Bit 0: also freed (a heap check would flag a double or missing free).
    ZREffect* heap = new BareEffect(&recordingCallback, 0, nullptr);
    EXPECT_EQ(static_cast<void*>(heap), callSlot<void*>(heap, 0, 1u));
    EXPECT_EQ(before + 2, BareEffect::destroyed);
}
