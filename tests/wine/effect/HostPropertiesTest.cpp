// The four host properties: their records, get/set/step, and the notifications they send.
#include <cmath>
#include <cstring>
#include <limits>

#include "abi/HostCallback.h"
#include "abi/PropertyRecords.h"
#include "graph/ZRGraph2D.h"
#include "tests/wine/common/EffectFixture.h"

using hostlib::callSlot;

// Drives the effect's four properties through the register, get, set and step slots, and checks
// three places that must agree: the effect's fields, the dialog's controls and the notifications
// gathered in callbacks. A property is known by its index: 0 is the sample count, 1 normalize, 2
// smoothing and 3 the chart type; smoothing travels as a double, the others as 32-bit integers.
// The recorded notifications pile up until cleared, so a test clears them just before the step
// whose calls it counts. Several tables run on one effect, where each row starts from the state
// the row before it left.
class HostPropertiesInside : public EffectInsideTest {
  protected:
    // Returns a std::string so that EXPECT_EQ compares the characters and not two pointers.
    std::string editText(void* e) {
        char text[64] = {0};
        GetWindowTextA(plug(e)->smoothingEdit, text, sizeof(text));
        return text;
    }
    // The position counts from zero; CB_ERR, which is -1, means that nothing is selected.
    LRESULT selection(HWND combo) { return SendMessageA(combo, CB_GETCURSEL, 0, 0); }
};

TEST_F(HostPropertiesInside, RegistrationHandsOverFourRecordsInOrder) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    // Drops whatever arrived while the effect was being made, so that the four records counted
    // below come from the registration alone.
    callbacks.clear();
    callSlot<void>(e, hostlib::slotRegisterProperties);
    auto calls = callbacks.recordsWithCode(registerProperty);
    ASSERT_EQ(4u, calls.size());
    // The order of registration is not the order of the indices: Smooth comes first but has index
    // 2.
    struct Expect {
        const char* name;
        int32_t type, size, index, kind;
    } expect[4] = {{"Smooth", 7, 8, 2, 1},
                   {"Normalize", 9, 4, 1, 4},
                   {"Samples", 4, 4, 0, 2},
                   {"Chart Type", 4, 4, 3, 2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expect[i].name);
        EXPECT_EQ(1, calls[i].a);
        // Stops the test on a short record before the kind is read from bytes 300 to 303.
        ASSERT_GE(calls[i].payload.size(), 308u);
        PropertyInfo info;
        std::memcpy(&info, calls[i].payload.data(), sizeof(info));
        EXPECT_STREQ(expect[i].name, info.name);
        // Starts at the terminator and runs to the end of the 280-byte name, so stray bytes behind
        // the text fail too.
        for (size_t k = std::strlen(info.name); k < 280; ++k)
            EXPECT_EQ(0, info.name[k]);
        EXPECT_EQ(1, info.flag);
        EXPECT_EQ(expect[i].type, info.typeCode);
        EXPECT_EQ(expect[i].size, info.valueSize);
        EXPECT_EQ(expect[i].index, info.index);
        int32_t kind;
        // The part that differs between properties starts at byte 300, and its first word says
        // which structure it is: 1 for a range, 4 for a switch, 2 for a choice. The copies below
        // therefore start at the same offset.
        std::memcpy(&kind, calls[i].payload.data() + 300, 4);
        EXPECT_EQ(expect[i].kind, kind);
    }
    // Smooth: range 1.0 .. 0.0.
    RangeInfo range;
    std::memcpy(&range, calls[0].payload.data() + 300, sizeof(range));
    EXPECT_EQ(32, range.size);
    EXPECT_EQ(1, range.flag);
    EXPECT_EQ(1.0, range.upper);
    EXPECT_EQ(0.0, range.lower);
    // Normalize: "ON", "OFF".
    SwitchInfo sw;
    std::memcpy(&sw, calls[1].payload.data() + 300, sizeof(sw));
    EXPECT_STREQ("ON", sw.onText);
    EXPECT_STREQ("OFF", sw.offText);
    // Samples and Chart Type: entries in offered order, values read through the entries' addresses.
    struct Choice {
        int call;
        std::vector<std::string> texts;
        std::vector<int32_t> values;
    } choices[2] = {
        {2, {"8192", "4096", "2048", "1024", "512", "256", "128"}, {8192, 4096, 2048, 1024, 512, 256, 128}},
        {3, {"Polar Circular", "Polar Linear", "Lissajous Mid/Side", "Lissajous Left/Right"}, {3, 2, 1, 0}}};
    for (const auto& c : choices) {
        const auto& p = calls[c.call].payload;
        ChoiceInfo choice;
        std::memcpy(&choice, p.data() + 300, sizeof(choice));
        ASSERT_EQ(static_cast<int32_t>(c.texts.size()), choice.count);
        const size_t entries = 300 + sizeof(ChoiceInfo);
        // All entries come first, 288 bytes each, and then all values, 4 bytes each. Samples with
        // 7 entries needs 2016 + 28 = 2044 bytes after the ChoiceInfo. The exact size also keeps
        // the reads in the loop inside the payload.
        ASSERT_EQ(entries + 288 * c.texts.size() + 4 * c.texts.size(), p.size());
        for (size_t k = 0; k < c.texts.size(); ++k) {
            EXPECT_STREQ(c.texts[k].c_str(), reinterpret_cast<const char*>(p.data() + entries + 288 * k));
            int32_t value;
            // For the third chart type, k = 2, the value lies 4 * 288 + 8 = 1160 bytes past the
            // start of the entries and must be 1.
            std::memcpy(&value, p.data() + entries + 288 * c.texts.size() + 4 * k, 4);
            EXPECT_EQ(c.values[k], value);
        }
    }
}

TEST_F(HostPropertiesInside, GetParameterAnswersEachIndexAndRefusesOthers) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    // No expected answer is -1, and each later integer answer differs from the one before it
    // (1024, 1, 0), so a call that reports success without writing is noticed.
    int32_t i = -1;
    double d = -1;
    EXPECT_EQ(1, callSlot<int32_t>(e, hostlib::slotGetParameter, 0, static_cast<void*>(&i)));
    EXPECT_EQ(1024, i);
    EXPECT_EQ(1, callSlot<int32_t>(e, hostlib::slotGetParameter, 1, static_cast<void*>(&i)));
    EXPECT_EQ(1, i);
    // This index writes eight bytes, so the target has to be a double; an int32_t would be
    // overrun.
    EXPECT_EQ(1, callSlot<int32_t>(e, hostlib::slotGetParameter, 2, static_cast<void*>(&d)));
    EXPECT_EQ(0.6, d);
    EXPECT_EQ(1, callSlot<int32_t>(e, hostlib::slotGetParameter, 3, static_cast<void*>(&i)));
    EXPECT_EQ(0, i);
    i = 77;
    EXPECT_EQ(0, callSlot<int32_t>(e, hostlib::slotGetParameter, 4, static_cast<void*>(&i)));
    EXPECT_EQ(77, i);
    EXPECT_EQ(0, callSlot<int32_t>(e, hostlib::slotGetParameter, -1, static_cast<void*>(&i)));
    // A known index with no place to put the answer is refused as well.
    EXPECT_EQ(0, callSlot<int32_t>(e, hostlib::slotGetParameter, 0, static_cast<void*>(nullptr)));
}

TEST_F(HostPropertiesInside, SampleCountChangesReallocateAndNotifyOnce) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    // The list shows the count in force: a count it does not offer as an entry of its own, in
    // ascending place, for as long as that count is in force.
    struct Case {
        int32_t value;
        int32_t expectCount;
        LRESULT expectSelection;
        const char* shown;
        LRESULT entries;
        size_t notifications;
    } cases[] = {
        {16384, 16384, 7, "16384", 8, 1},                               // accepted beyond the offered list
        {16384, 16384, 7, "16384", 8, 0},                               // equal: nothing
        {256, 256, 1, "256", 7, 1},       {0, 256, 1, "256", 7, 0},     // would never complete a picture
        {-5, 256, 1, "256", 7, 0},        {32769, 256, 1, "256", 7, 0}, // larger than the effect knows
        {32768, 32768, 7, "32768", 8, 1}, {1000, 1000, 3, "1000", 8, 1},
        {100, 100, 0, "100", 8, 1},       {1, 1, 0, "1", 8, 1},
        {1024, 1024, 3, "1024", 7, 1},
    };
    // The rows depend on their order: the second 16384 sends nothing only because the first one
    // has already set it, and the refused counts after 256 must leave 256 in force.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        callbacks.clear();
        setInt(e, 0, c.value);
        EXPECT_EQ(c.expectCount, p->signal.sampleCount);
        EXPECT_EQ(c.expectCount, p->signal.bufferLength); // still active from construction
        // A count of 1000 belongs between 512 at position 2 and 1024, so it takes position 3 and
        // makes eight entries. Setting 1024 later takes the extra entry out, and 1024 is again at
        // position 3 of seven.
        EXPECT_EQ(c.expectSelection, selection(p->samplesCombo));
        EXPECT_EQ(c.entries, SendMessageA(p->samplesCombo, CB_GETCOUNT, 0, 0));
        char shown[16] = {0};
        // CB_GETLBTEXT takes no buffer size, so the array must hold the longest entry; "32768"
        // needs six bytes.
        SendMessageA(p->samplesCombo, CB_GETLBTEXT, static_cast<WPARAM>(selection(p->samplesCombo)),
                     reinterpret_cast<LPARAM>(shown));
        EXPECT_STREQ(c.shown, shown);
        // Each entry also carries its count as a number, which has to match the text shown.
        EXPECT_EQ(c.expectCount, SendMessageA(p->samplesCombo, CB_GETITEMDATA,
                                              static_cast<WPARAM>(selection(p->samplesCombo)), 0));
        EXPECT_EQ(c.notifications, callbacks.count(settingChanged));
        for (const auto& r : callbacks.recordsWithCode(settingChanged))
            EXPECT_EQ(0, r.a);
        // Must hold before series[0] is read below.
        ASSERT_EQ(1, p->graphLR->seriesCount());
        EXPECT_EQ(c.expectCount, p->graphLR->series[0]->capacity);
    }
}

// Choosing a listed count from the list while a count of its own is in force: the listed one
// applies and the entry of its own goes.
TEST_F(HostPropertiesInside, ChoosingAListedCountReplacesACountOfItsOwn) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    setInt(e, 0, 32768);
    ASSERT_EQ(8, SendMessageA(p->samplesCombo, CB_GETCOUNT, 0, 0));
    callbacks.clear();
    // CB_SETCURSEL does not tell the parent window, so the WM_COMMAND that a user's choice would
    // cause is sent by hand, with the list's handle in lParam.
    SendMessageA(p->samplesCombo, CB_SETCURSEL, 5, 0); // 4096
    SendMessageA(p->dialog, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(p->samplesCombo));
    EXPECT_EQ(4096, p->signal.sampleCount);
    EXPECT_EQ(7, SendMessageA(p->samplesCombo, CB_GETCOUNT, 0, 0));
    // The extra entry stood last, at position 7, so removing it does not move 4096 from position
    // 5.
    EXPECT_EQ(5, selection(p->samplesCombo));
    EXPECT_EQ(1u, callbacks.count(settingChanged));
    // Choosing the entry of its own again changes nothing.
    setInt(e, 0, 32768);
    // The setInt above sends a notification of its own, which must not count. No CB_SETCURSEL
    // follows, since 32768 is already the selected entry.
    callbacks.clear();
    SendMessageA(p->dialog, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(p->samplesCombo));
    EXPECT_EQ(32768, p->signal.sampleCount);
    EXPECT_EQ(0u, callbacks.count(settingChanged));
}

TEST_F(HostPropertiesInside, SmoothingIsClampedShownAndNotified) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    // NaN compares unequal to everything, itself included, so a test for an equal value would let
    // it through; it has to be turned away separately.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        double expect;
        const char* text;
        size_t notifications;
    } cases[] = {
        {1.0, 1.0, "1.000", 1},   {2.0, 1.0, "1.000", 1},  // already 1: still rewrites and notifies
        {1.0, 1.0, "1.000", 0},                            // exactly equal: nothing
        {0.25, 0.25, "0.250", 1}, {nan, 0.25, "0.250", 0}, // not a number: ignored
        {-inf, 0.0, "0.000", 1},  {-0.3, 0.0, "0.000", 1}, {inf, 1.0, "1.000", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        callbacks.clear();
        // What counts as equal is the value as given, not as clamped: with 1.0 in force, 2.0
        // notifies although the result stays 1.0, while 1.0 does not. In the same way -0.3
        // notifies after -inf has already led to 0.0.
        setDouble(e, 2, c.value);
        EXPECT_EQ(c.expect, p->signal.smoothing);
        EXPECT_EQ(c.text, editText(e));
        EXPECT_EQ(c.notifications, callbacks.count(settingChanged));
    }
}

TEST_F(HostPropertiesInside, SmoothingToZeroClearsTheHistory) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    start(e);
    HostBlock b(512);
    b.fill(20000, 20000);
    for (int i = 0; i < 4; ++i)
        b.process(e);
    // Without a history other than zero at this point, the zeros checked at the end would prove
    // nothing.
    ASSERT_NE(0.0, p->signal.slots[p->signal.history].historyLeft[0]);
    // Zero is reached here by clamping a negative value, not by passing 0.0.
    setDouble(e, 2, -0.3);
    // The picture collected next blends no history, and leaves none for the one after it.
    for (int i = 0; i < 3; ++i)
        b.process(e);
    EXPECT_TRUE(p->signal.slots[p->signal.history].historyCleared);
    // The slot indices can move while blocks are processed, so the slot is looked up after the
    // last block and not kept from before.
    const PictureSlot& next = p->signal.slots[p->signal.collecting];
    EXPECT_EQ(0.0, next.historyLeft[0]);
    EXPECT_EQ(0.0, next.historyRight[511]);
}

TEST_F(HostPropertiesInside, NormalizeAndChartTypeThroughSetParameter) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    callbacks.clear();
    setInt(e, 1, 1); // current value: nothing
    EXPECT_EQ(0u, callbacks.count(settingChanged));
    setInt(e, 1, 0);
    EXPECT_EQ(0, p->signal.normalize);
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(p->normalizeButton, BM_GETCHECK, 0, 0));
    setInt(e, 1, 2); // stored as the host gave it; only exactly 1 normalizes
    EXPECT_EQ(2, p->signal.normalize);
    // Nothing was cleared since the change to 0, so this holds two records, one for 0 and one for
    // 2; the call with the current value added none.
    auto changed = callbacks.recordsWithCode(settingChanged);
    ASSERT_EQ(2u, changed.size());
    EXPECT_EQ(1, changed[0].a);

    callbacks.clear();
    for (int32_t bad : {4, -1, 99})
        setInt(e, 3, bad); // no chart to show: ignored
    EXPECT_EQ(LissajousLR, p->chartType);
    EXPECT_EQ(0u, callbacks.count(settingChanged));
    setInt(e, 3, PolarCircular);
    EXPECT_EQ(PolarCircular, p->chartType);
    EXPECT_EQ(p->graphCircular, p->currentGraph);
    // The panel lists the chart types in ascending order, so the position equals the type's value,
    // although the registration offers them in reverse.
    EXPECT_EQ(3, selection(p->chartTypeCombo));
    ASSERT_EQ(1u, callbacks.count(settingChanged));
    EXPECT_EQ(3, callbacks.recordsWithCode(settingChanged)[0].a);
    setInt(e, 5, 1); // unknown index: nothing
    // Still the one notification of the chart change, as the list was not cleared in between.
    EXPECT_EQ(1u, callbacks.count(settingChanged));
}

TEST_F(HostPropertiesInside, StepParameterOnlyComputesTheStep) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    struct Case {
        int32_t index, pArg, qArg;
        double smoothing, v;
        int32_t result;
        double expectValue, expectSmoothing;
    } cases[] = {
        {2, 1, 2, 0.6, -1.0, 1, 0.55, 0.6},
        {2, 1, 2, 0.6, 1.0, 1, 0.65, 0.6},
        {2, 1, 2, 0.6, 0.0, 1, 0.0, 0.6},
        {2, 1, 2, 5e-9, 1.0, 1, 5e-9 + 0.05, 0.0}, // tiny smoothing snaps to exactly 0
        {1, 1, 2, 0.6, 1.0, 0, 1.0, 0.6},
        {2, 0, 2, 0.6, 1.0, 0, 1.0, 0.6},
        {2, 1, 3, 0.6, 1.0, 0, 1.0, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.pArg << " " << c.qArg << " v " << c.v);
        // Written straight into the field, because setDouble would also rewrite the edit box and
        // send a notification.
        p->signal.smoothing = c.smoothing;
        // A marker text: if the step rewrote the box, it would no longer read "keep".
        SetWindowTextA(p->smoothingEdit, "keep");
        callbacks.clear();
        // Carries the direction in and the new value out: from 0.6, -1.0 gives 0.55 and 1.0 gives
        // 0.65, while 0.0 gives 0.0. A refused call leaves the 1.0 it was given.
        double v = c.v;
        EXPECT_EQ(c.result, callSlot<int32_t>(e, hostlib::slotStepParameter, c.index, c.pArg, c.qArg, &v));
        EXPECT_DOUBLE_EQ(c.expectValue, v);
        // The setting stays as it was, except in the row with 5e-9: there the field becomes
        // exactly 0, yet the value handed back is still counted from 5e-9.
        EXPECT_EQ(c.expectSmoothing, p->signal.smoothing);
        EXPECT_EQ(0u, callbacks.count(settingChanged));
        EXPECT_EQ("keep", editText(e));
    }
}
