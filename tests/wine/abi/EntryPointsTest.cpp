// The three exports, called through the real module as a host does.
#include <cstring>

#include "abi/DefaultProps.h"
#include "abi/HostCallback.h"
#include "tests/wine/common/ModuleFixture.h"

using hostlib::callSlot;

// Adds nothing to the fixture; it gives these tests their own suite name.
class EntryPoints : public ModuleTest {};

TEST_F(EntryPoints, NameFieldGetsTheNameAndTwoNulsAndNothingBeyondTwelveBytes) {
    unsigned char field[20];
    // A filler that is neither nul nor a letter of the name shows both which bytes were written
    // and which were left alone.
    std::memset(field, 0xAB, sizeof(field));
    int32_t code = 0;
    // The record pointer is null here, so the name and code must be filled in without it.
    module.defProps(reinterpret_cast<char*>(field), &code, nullptr);
    // Ten letters and two nuls make the 12 bytes. memcmp is needed because a string comparison
    // would stop at the first nul and miss the second.
    EXPECT_EQ(0, std::memcmp(field, "Lumivector\0\0", 12));
    for (int i = 12; i < 20; ++i)
        EXPECT_EQ(0xAB, field[i]) << "byte " << i;
    EXPECT_EQ(75, code);
}

TEST_F(EntryPoints, DefaultRecordKeepsTheHostsThirdWord) {
    char name[12];
    int32_t code = 0;
    DefaultProps props;
    // Every word starts as 0x5A5A5A5A, so a field the export skips still shows the filler. That is
    // wanted for hostWord and fails the test for the other four.
    std::memset(&props, 0x5A, sizeof(props));
    unsigned char after[4];
    std::memset(after, 0x5A, sizeof(after));
    module.defProps(name, &code, &props);
    EXPECT_EQ(2, props.inputs);
    EXPECT_EQ(2, props.outputs);
    EXPECT_EQ(0x5A5A5A5A, props.hostWord);
    EXPECT_EQ(7, props.word12);
    EXPECT_EQ(1, props.word16);
}

TEST_F(EntryPoints, UnloadOfNullAnswersOne) {
    EXPECT_EQ(1, module.unloadEffect(nullptr));
}

TEST_F(EntryPoints, CallbacksDuringLoadSeeTheNewEffectPointer) {
    hostlib::HostCallbacks cb;
    void* effect = load(cb);
    ASSERT_NE(nullptr, effect);
    auto calls = cb.records();
    // Guards the indexing below. Later calls are allowed, but the last loop holds them to the same
    // effect pointer, which this test itself learns only once load has returned.
    ASSERT_GE(calls.size(), 3u);
    // The construction queries come first, in this order, all naming the new effect.
    EXPECT_EQ(queryBlockLength, calls[0].code);
    EXPECT_EQ(0, calls[0].a);
    EXPECT_EQ(1, calls[0].b);
    EXPECT_EQ(queryBlockLength, calls[1].code);
    EXPECT_EQ(1, calls[1].a);
    EXPECT_EQ(1, calls[1].b);
    EXPECT_EQ(querySampleFormat, calls[2].code);
    EXPECT_EQ(1, calls[2].a);
    EXPECT_EQ(0, calls[2].b);
    for (const auto& c : calls)
        EXPECT_EQ(effect, c.effect);
}

// Reads the object as raw bytes at fixed offsets, since a host relies on the layout and not on
// member names. Pointers are copied as 4 bytes, so this holds for a 32-bit build only.
TEST_F(EntryPoints, MemberOffsetsHoldWhatTheHostGaveAndTheFixedWords) {
    hostlib::HostCallbacks cb;
    HWND parent = reinterpret_cast<HWND>(0); // a null owner is valid for a popup
    void* effect = load(cb, 0x0BADF00D, parent);
    ASSERT_NE(nullptr, effect);
    const unsigned char* raw = static_cast<const unsigned char*>(effect);
    void* callback;
    int32_t cookie, zero28, zero32, word40;
    HWND parentWindow;
    std::memcpy(&callback, raw + 4, 4);
    std::memcpy(&cookie, raw + 24, 4);
    std::memcpy(&zero28, raw + 28, 4);
    std::memcpy(&zero32, raw + 32, 4);
    std::memcpy(&parentWindow, raw + 36, 4);
    std::memcpy(&word40, raw + 40, 4);
    EXPECT_EQ(reinterpret_cast<void*>(&hostlib::hostCallback), callback);
    // Only this one byte is checked, not a whole word.
    EXPECT_EQ(0, raw[20]);
    EXPECT_EQ(0x0BADF00D, cookie);
    EXPECT_EQ(0, zero28);
    EXPECT_EQ(0, zero32);
    EXPECT_EQ(parent, parentWindow);
    EXPECT_EQ(2, word40);
    // The table pointer leads the object and its entries point into the module.
    void** table = *reinterpret_cast<void** const*>(raw);
    MEMORY_BASIC_INFORMATION info;
    // For code in a loaded module, AllocationBase is the module's base address, which is also its
    // handle. An entry pointing to the heap or into another DLL would give a different base.
    for (int slot = 0; slot < 26; ++slot) {
        ASSERT_NE(0u, VirtualQuery(table[slot], &info, sizeof(info)));
        EXPECT_EQ(reinterpret_cast<void*>(module.handle), info.AllocationBase) << "slot " << slot;
    }
}

TEST_F(EntryPoints, ForwardingSlotsOfThePlugInReachTheHostAs129And130) {
    hostlib::HostCallbacks cb;
    // The answer encodes the code and first argument, so the slot's return value shows what was
    // sent: 129 with 0 gives 129000, whereas passing on the 5 would give 129005. The block length
    // query gets a plain 512 because it is already asked during load.
    cb.answer = [](void*, int32_t code, int32_t a, int32_t) {
        return code == queryBlockLength ? 512 : code * 1000 + a;
    };
    void* effect = load(cb);
    ASSERT_NE(nullptr, effect);
    // Drops the queries made during load, so that exactly the four forwarded calls remain to be
    // counted.
    cb.clear();
    EXPECT_EQ(129000, callSlot<int32_t>(effect, hostlib::slotForward129));
    EXPECT_EQ(130000, callSlot<int32_t>(effect, hostlib::slotForward130));
    // These slots take two arguments but must send zeros to the host. The second argument does not
    // show in the answer, so the records are checked for it below.
    EXPECT_EQ(129000, callSlot<int32_t>(effect, hostlib::slotForward2, 5, 6));
    EXPECT_EQ(130000, callSlot<int32_t>(effect, hostlib::slotForward3, 7, 8));
    auto calls = cb.records();
    ASSERT_EQ(4u, calls.size());
    const int32_t codes[4] = {129, 130, 129, 130};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(codes[i], calls[i].code);
        EXPECT_EQ(0, calls[i].a);
        EXPECT_EQ(0, calls[i].b);
        EXPECT_EQ(effect, calls[i].effect);
    }
}

TEST_F(EntryPoints, MissingOrBrokenModulesAreReportedNotLoaded) {
    // An object separate from the fixture's module, which stays loaded and untouched by these
    // failures.
    hostlib::EffectModule other;
    std::string error;
    EXPECT_FALSE(other.open("no-such-module.dll", error));
    EXPECT_NE(std::string::npos, error.find("no module file"));
    // A system DLL without the exports is not an effect module.
    EXPECT_FALSE(other.open("C:\\windows\\system32\\version.dll", error));
    EXPECT_NE(std::string::npos, error.find("not an effect module")) << error;
}
