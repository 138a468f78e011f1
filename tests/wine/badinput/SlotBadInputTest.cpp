// A host that passes nonsense to every slot: indices, kinds and values out of range, and null
// pointers where the module expects records or text. Each is answered the way the module
// answers it, leaves the instance as it was (or as the module's rule says) and crashes nothing.
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "abi/HostCallback.h"
#include "tests/wine/common/EffectFixture.h"
#include "tests/wine/common/Pixels.h"

using hostlib::callSlot;

namespace {

// Drives a real effect with out-of-range and null arguments and checks its answers, its settings
// and what it tells the host. refusedCalls builds a table of closures, and the first test runs
// them all on one instance, comparing a settingsOf snapshot after each. The later tests make a
// fresh instance per case for values that are accepted, block lengths below one and odd lifecycle
// orders. The last one calls from a second thread while the test's own thread pumps no messages.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// The four parameters have indices 0 to 3, so -1 and 4 are the nearest misses and the INT limits
// the farthest. The same list serves as bad kinds, where 0 and 1 are the ones accepted elsewhere
// in these tests.
const int32_t badIndices[] = {-1, 4, 5, 100, INT_MIN, INT_MAX};

// Everything a refused call must leave alone.
struct Settings {
    int32_t sampleCount, normalize, chartType, blockLength, blockLength1;
    double smoothing;
    // Smoothing is compared with plain ==, so a NaN that got stored would make the snapshots
    // unequal, which is what the NaN rows need.
    bool operator==(const Settings& o) const {
        return sampleCount == o.sampleCount && normalize == o.normalize && chartType == o.chartType &&
               blockLength == o.blockLength && blockLength1 == o.blockLength1 && smoothing == o.smoothing;
    }
};

// Reads the fields directly instead of asking getParameter, so a wrong answer from that slot can't
// hide a change. The values must stay in the order in which Settings declares its fields, because
// they are matched by position.
Settings settingsOf(const PlugIn* p) {
    return {p->signal.sampleCount, p->signal.normalize, p->chartType,
            p->blockLength.load(), p->blockLength1,     p->signal.smoothing};
}

// A refused call: it answers `expected` (when it has an answer) and changes nothing.
struct RefusedCall {
    std::string name;
    std::function<bool(void* effect)>
        call; // true when the answer and the host's memory are as the module leaves them
};

// Builds the rows afresh for each caller. The closures capture their index or value by copy,
// because they run after the loops that made them have ended.
std::vector<RefusedCall> refusedCalls() {
    std::vector<RefusedCall> rows;
    for (int32_t index : badIndices) {
        const std::string at = std::to_string(index);
        rows.push_back({"getParameter index " + at, [index](void* e) {
                            // 42.0 is a marker: the row passes only if the slot answers 0 and also
                            // leaves the host's variable alone.
                            double value = 42.0;
                            return callSlot<int32_t>(e, hostlib::slotGetParameter, index,
                                                     static_cast<void*>(&value)) == 0 &&
                                   value == 42.0;
                        }});
        rows.push_back({"setParameter index " + at, [index](void* e) {
                            double value = 0.25; // valid as every kind of value
                            callSlot<void>(e, hostlib::slotSetParameter, index, static_cast<void*>(&value),
                                           0);
                            // This slot has no answer, so the row itself can only show that the
                            // call returned. Whether anything changed is judged by the test, from
                            // the settings and the callbacks.
                            return true;
                        }});
        rows.push_back({"stepParameter index " + at, [index](void* e) {
                            double value = 1.0;
                            return callSlot<int32_t>(e, hostlib::slotStepParameter, index, 1, 2, &value) ==
                                       0 &&
                                   value == 1.0;
                        }});
        rows.push_back({"getPinName index " + at, [index](void* e) {
                            char text[16];
                            std::memset(text, 'z', sizeof(text));
                            // An unknown pin is still answered with 1, so the answer alone can't
                            // tell a refusal. The untouched first and last bytes do.
                            const bool answered =
                                callSlot<uint8_t>(e, hostlib::slotGetPinName, index, 0, text) == 1;
                            return answered && text[0] == 'z' && text[15] == 'z';
                        }});
        rows.push_back({"getStreamFormat kind " + at, [index](void* e) {
                            unsigned char record[20];
                            std::memset(record, 0xEE, sizeof(record));
                            const int32_t answer = callSlot<int32_t>(e, hostlib::slotGetStreamFormat, 0,
                                                                     index, static_cast<void*>(record));
                            // All 20 bytes are compared, so a record filled only in part before
                            // the refusal fails too.
                            for (unsigned char b : record)
                                if (b != 0xEE) return false;
                            return answer == -1;
                        }});
        rows.push_back({"setBlockLength kind " + at, [index](void* e) {
                            // 4096 differs from the 512 the instance was made with, so a length
                            // stored despite the bad kind shows up in the settings.
                            callSlot<void>(e, hostlib::slotSetBlockLength, 4096, index);
                            return true;
                        }});
        rows.push_back({"setBlockLength1 kind " + at, [index](void* e) {
                            callSlot<void>(e, hostlib::slotSetBlockLength1, 4096, index);
                            return true;
                        }});
    }
    // These indices are valid, so the null pointer is the only reason left to refuse.
    for (int32_t index = 0; index < 4; ++index) {
        const std::string at = std::to_string(index);
        rows.push_back({"getParameter null value, index " + at, [index](void* e) {
                            return callSlot<int32_t>(e, hostlib::slotGetParameter, index,
                                                     static_cast<void*>(nullptr)) == 0;
                        }});
        rows.push_back({"setParameter null value, index " + at, [index](void* e) {
                            callSlot<void>(e, hostlib::slotSetParameter, index, static_cast<void*>(nullptr),
                                           0);
                            return true;
                        }});
    }
    // The accepted counts run from 1 to 32768, so 0 and 32769 sit just outside either end. Both
    // ends themselves are taken in EdgeValuesAreClampedOrKeptAndNotified.
    for (int32_t n : {0, -1, -1024, 32769, 65536, INT_MAX, INT_MIN})
        rows.push_back({"Samples " + std::to_string(n), [n](void* e) {
                            int32_t v = n;
                            callSlot<void>(e, hostlib::slotSetParameter, 0, static_cast<void*>(&v), 0);
                            return true;
                        }});
    for (int32_t t : {-1, 4, 100, INT_MAX, INT_MIN})
        rows.push_back({"Chart Type " + std::to_string(t), [t](void* e) {
                            int32_t v = t;
                            callSlot<void>(e, hostlib::slotSetParameter, 3, static_cast<void*>(&v), 0);
                            return true;
                        }});
    // NaN is refused, while the infinities are clamped. It needs a case of its own because every
    // ordered comparison with NaN is false, so a clamp built from comparisons alone could let it
    // through.
    for (double s : {nan, -nan})
        rows.push_back({"Smooth NaN", [s](void* e) {
                            double v = s;
                            callSlot<void>(e, hostlib::slotSetParameter, 2, static_cast<void*>(&v), 0);
                            return true;
                        }});
    struct Step {
        int32_t index, p, q;
    };
    // Each pair departs from the 1 and 2 passed in the other stepParameter rows: 0, 2 changes only
    // the first, 1, 3 only the second, and 2, 1 swaps them. The index stays at 2, so the pair
    // alone causes the refusal.
    for (Step st : {Step{2, 0, 2}, Step{2, 1, 3}, Step{2, 2, 1}, Step{2, -1, -1}, Step{2, INT_MIN, INT_MAX}})
        rows.push_back(
            {"stepParameter p " + std::to_string(st.p) + " q " + std::to_string(st.q), [st](void* e) {
                 double value = -1.0;
                 return callSlot<int32_t>(e, hostlib::slotStepParameter, st.index, st.p, st.q, &value) == 0 &&
                        value == -1.0;
             }});
    // Here index and pair are the usual 2, 1 and 2, and only the pointer is bad.
    rows.push_back({"stepParameter null value", [](void* e) {
                        return callSlot<int32_t>(e, hostlib::slotStepParameter, 2, 1, 2,
                                                 static_cast<double*>(nullptr)) == 0;
                    }});
    for (int32_t index : {0, 1, 2})
        rows.push_back({"getPinName null text, index " + std::to_string(index), [index](void* e) {
                            return callSlot<uint8_t>(e, hostlib::slotGetPinName, index, 0,
                                                     static_cast<char*>(nullptr)) == 1;
                        }});
    rows.push_back({"getName null text", [](void* e) {
                        callSlot<void>(e, hostlib::slotGetName, static_cast<char*>(nullptr));
                        return true;
                    }});
    // A valid kind without a record gets the same -1 as an unknown kind.
    for (int32_t kind : {0, 1})
        rows.push_back({"getStreamFormat null record, kind " + std::to_string(kind), [kind](void* e) {
                            return callSlot<int32_t>(e, hostlib::slotGetStreamFormat, 0, kind,
                                                     static_cast<void*>(nullptr)) == -1;
                        }});
    // The reserved slots keep their defaults whatever they are given.
    rows.push_back({"reserved slots with any arguments", [](void* e) {
                        const int32_t x = INT_MIN, y = -1;
                        // ok keeps the first wrong answer: once it is false, the later slots with
                        // a result are skipped, while those without one are still called.
                        bool ok = callSlot<int32_t>(e, hostlib::slotReserved14, x) == 0;
                        ok = ok && callSlot<int32_t>(e, hostlib::slotReserved15, x, y, x, y, x, y, x) == 1;
                        ok = ok && callSlot<int32_t>(e, hostlib::slotReserved16, x, y) == 1;
                        callSlot<void>(e, hostlib::slotReserved17);
                        callSlot<void>(e, hostlib::slotReserved18);
                        callSlot<void>(e, hostlib::slotReserved21, x, y, x);
                        ok = ok && callSlot<int32_t>(e, hostlib::slotReserved22, x, y, x) == 0;
                        return ok && callSlot<int32_t>(e, hostlib::slotReserved23, x, y, x, y, x, y, x, y, x,
                                                       y, x) == 0;
                    }});
    return rows;
}

} // namespace

class SlotBadInputInside : public EffectInsideTest {};

TEST_F(SlotBadInputInside, RefusedCallsAnswerAsTheModuleDoesAndChangeNothing) {
    // One instance takes every row in turn, so nothing a refused call left behind goes unseen.
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "started" : "never started");
        void* e = make(512);
        ASSERT_NE(nullptr, e);
        if (started) start(e);
        PlugIn* p = plug(e);
        // Taken once per instance, after the optional start, and not renewed between rows. A
        // change made by one row therefore also fails the rows after it, so the first failing name
        // is the one to look at.
        const Settings before = settingsOf(p);
        for (const RefusedCall& row : refusedCalls()) {
            SCOPED_TRACE(row.name);
            // Cleared before each row and counted before the block below is processed, so
            // callbacks from loading, starting or processing aren't blamed on the refused call.
            callbacks.clear();
            EXPECT_TRUE(row.call(e));
            EXPECT_TRUE(before == settingsOf(p));
            EXPECT_EQ(0u, callbacks.records().size()) << "a refused call told the host something";
            // Still a working instance.
            HostBlock b(512);
            b.fill(1000, -1000);
            EXPECT_EQ(1, b.process(e));
            // Index 511 is the last sample of the block, so it shows that the copy still covers
            // the full 512.
            EXPECT_EQ(1000.0, b.outLeft[511]);
        }
        unload(e);
    }
}

// Values the module takes although no host list offers them: clamped, or kept as given.
TEST_F(SlotBadInputInside, EdgeValuesAreClampedOrKeptAndNotified) {
    struct Case {
        const char* name;
        int32_t index;
        int32_t intValue;
        double doubleValue;
        // A double holds every int32_t exactly, INT_MIN included, so one field serves both the
        // integer settings and the smoothing.
        double stored;    // what getParameter reads back
        const char* text; // the smoothing edit box afterwards, when it is the smoothing
    } cases[] = {
        {"smoothing +inf clamps to 1", 2, 0, inf, 1.0, "1.000"},
        {"smoothing -inf clamps to 0", 2, 0, -inf, 0.0, "0.000"},
        {"smoothing 1e308 clamps to 1", 2, 0, 1e308, 1.0, "1.000"},
        {"a tiny negative smoothing shows 0.000, not -0.000", 2, 0, -1e-300, 0.0, "0.000"},
        {"negative zero", 2, 0, -0.0, 0.0, "0.000"},
        {"the smallest denormal is kept", 2, 0, 5e-324, 5e-324, "0.000"},
        {"normalize 2 is kept (and means off)", 1, 2, 0, 2, nullptr},
        {"normalize -1 is kept", 1, -1, 0, -1, nullptr},
        {"normalize INT_MIN is kept", 1, INT_MIN, 0, INT_MIN, nullptr},
        {"one sample per picture", 0, 1, 0, 1, nullptr},
        {"the largest accepted count", 0, 32768, 0, 32768, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* e = make(512);
        ASSERT_NE(nullptr, e);
        start(e);
        callbacks.clear();
        int32_t i = c.intValue;
        double d = c.doubleValue;
        // Only index 2 is read as a double, and the others as an int32_t, so the pointer has to
        // match the index. The last argument is INT_MIN where other calls pass 0, and the results
        // expected are no different.
        callSlot<void>(e, hostlib::slotSetParameter, c.index, c.index == 2 ? static_cast<void*>(&d) : &i,
                       INT_MIN);
        // No case stores -7, so a read that answers 1 without writing is caught.
        double readD = -7;
        int32_t readI = -7;
        ASSERT_EQ(1, callSlot<int32_t>(e, hostlib::slotGetParameter, c.index,
                                       c.index == 2 ? static_cast<void*>(&readD) : &readI));
        EXPECT_EQ(c.stored, c.index == 2 ? readD : readI);
        // -0.0 == 0.0 is true, so the comparison above would accept a negative zero. The sign bit
        // tells them apart, as for -1e-300, which has to come back as plain 0.0.
        EXPECT_FALSE(std::signbit(c.index == 2 ? readD : 0.0));
        // Exactly one notification is expected, even when the value was clamped. It is an ASSERT
        // because the next line indexes the first record.
        ASSERT_EQ(1u, callbacks.count(settingChanged));
        EXPECT_EQ(c.index, callbacks.recordsWithCode(settingChanged)[0].a);
        if (c.text) {
            char text[32] = {0};
            // The box shows three decimals while the setting keeps full precision: 5e-324 reads
            // back exactly but appears as 0.000.
            GetWindowTextA(plug(e)->smoothingEdit, text, sizeof(text));
            EXPECT_STREQ(c.text, text);
        }
        // The new count takes effect at once on a started instance, before another block arrives.
        if (c.index == 0) {
            EXPECT_EQ(c.intValue, plug(e)->signal.bufferLength);
        }
        // The instance keeps working with the value.
        HostBlock b(512);
        b.fill(8192, -4096);
        // Four blocks give 2048 samples: many whole pictures at a count of 1, but only a sixteenth
        // of one at 32768. The tick that follows therefore also meets a picture that is still
        // incomplete.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(1, b.process(e));
        SendMessageA(plug(e)->dialog, WM_TIMER, displayTimerId, 0);
        unload(e);
    }
}

TEST_F(SlotBadInputInside, BlockLengthsBelowOneAreStoredAndCopyNothing) {
    for (int32_t length : {0, -1, -512, INT_MIN}) {
        SCOPED_TRACE(length);
        void* e = make(512);
        ASSERT_NE(nullptr, e);
        start(e);
        // Kind 1 is valid, so the length is stored as given, unlike in the bad-kind rows of
        // refusedCalls.
        callSlot<void>(e, hostlib::slotSetBlockLength, length, 1);
        callSlot<void>(e, hostlib::slotSetBlockLength1, length, 1);
        EXPECT_EQ(length, plug(e)->blockLength.load());
        EXPECT_EQ(length, plug(e)->blockLength1);
        unsigned char record[20];
        ASSERT_EQ(1, callSlot<int32_t>(e, hostlib::slotGetStreamFormat, 0, 1, static_cast<void*>(record)));
        int32_t reported;
        // The length sits at byte 12 of the record. memcpy reads it out of a plain byte array
        // without depending on alignment.
        std::memcpy(&reported, record + 12, 4);
        EXPECT_EQ(length, reported); // the host's own answer, given back as it came
        HostBlock b(512);
        b.fill(1000, 2000);
        // The outputs start at 0 and the inputs hold 1000 and 2000, so -3 can remain only if the
        // block was neither copied nor silenced.
        for (auto& v : b.outLeft)
            v = -3;
        EXPECT_EQ(1, b.process(e));
        EXPECT_EQ(-3.0, b.outLeft[0]);
        // Nothing was collected for the picture either, although the instance is started and the
        // block has 512 real samples behind its pointers.
        EXPECT_EQ(0, plug(e)->signal.fillCount);
        unload(e);
    }
}

// Calls in an order no host should use: each is harmless and leaves a working instance.
TEST_F(SlotBadInputInside, LifecycleCallsInAnyOrder) {
    struct Case {
        const char* name;
        std::function<void(void*)> calls;
    } cases[] = {
        {"stop before any start", [](void* e) { stop(e); }},
        {"start twice", [](void* e) { start(e), start(e); }},
        {"stop twice", [](void* e) { start(e), stop(e), stop(e); }},
        {"register the properties twice",
         [](void* e) {
             callSlot<void>(e, hostlib::slotRegisterProperties);
             callSlot<void>(e, hostlib::slotRegisterProperties);
         }},
        {"forward2 and forward3 with any arguments",
         [](void* e) {
             callSlot<int32_t>(e, hostlib::slotForward2, INT_MIN, -1);
             callSlot<int32_t>(e, hostlib::slotForward3, INT_MAX, 0);
         }},
        {"a sample count change while stopped, then process",
         [](void* e) {
             // The instance stays stopped after the count changes to 128, so the blocks below are
             // processed without a new start.
             start(e);
             stop(e);
             int32_t n = 128;
             callSlot<void>(e, hostlib::slotSetParameter, 0, static_cast<void*>(&n), 0);
         }},
        {"a display tick while stopped",
         [](void* e) { SendMessageA(plug(e)->dialog, WM_TIMER, displayTimerId, 0); }},
        {"a foreign timer id", [](void* e) { SendMessageA(plug(e)->dialog, WM_TIMER, 77, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* e = make(512);
        ASSERT_NE(nullptr, e);
        // The graphs paint only while the window is shown, so without this the display ticks would
        // exercise less of the drawing.
        ShowWindow(plug(e)->dialog, SW_SHOW);
        c.calls(e);
        // Messages left in the queue by the calls, such as repaints, are handled before the first
        // block is processed.
        pumpMessages();
        HostBlock b(512);
        b.fill(3000, 3000);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(1, b.process(e));
        EXPECT_EQ(3000.0, b.outRight[100]);
        EXPECT_NE(nullptr, callSlot<HWND>(e, hostlib::slotGetWindow));
        unload(e);
    }
}

// A null value never reaches the dialog's thread, so a host thread is not held up even while
// the dialog's thread is busy and pumps no messages.
TEST_F(SlotBadInputInside, NullValuesFromAnotherThreadReturnWithoutTheDialogThread) {
    void* e = make(512);
    ASSERT_NE(nullptr, e);
    // Both threads use this flag. The host thread sets it as its last step, so true means that
    // every call has returned.
    std::atomic<bool> done{false};
    std::thread host([&] {
        // Runs over the four valid indices and one beyond each end, all with a null value. The
        // call after the loop turns it round: a real value with a bad index.
        for (int32_t index = -1; index < 5; ++index)
            callSlot<void>(e, hostlib::slotSetParameter, index, static_cast<void*>(nullptr), 0);
        double v = 0.5;
        callSlot<void>(e, hostlib::slotSetParameter, 9, static_cast<void*>(&v), 0);
        done = true;
    });
    // The subtraction is unsigned and then read as signed, so the five-second limit holds even if
    // the tick count wraps. At 4294967280 the sum wraps to 4984, and the difference is still 5000.
    const DWORD until = GetTickCount() + 5000;
    while (!done && static_cast<int>(until - GetTickCount()) > 0)
        Sleep(1); // not pumping
    // This must not be an ASSERT: leaving the test here would destroy a thread that is still
    // joinable, which ends the whole process.
    EXPECT_TRUE(done.load()) << "setParameter with a null value or a bad index waited for the dialog thread";
    while (!done)
        pumpMessages(10); // let a waiting call through so the thread can end
    // The thread uses e and done by reference, so it has to finish before they go out of scope.
    host.join();
}
