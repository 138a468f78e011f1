// Hosts that call from many threads at once: four threads of automation storming the properties
// while a user works the panel and audio runs, and eight instances with their own settings and
// audio threads paced in real time, all sharing one window thread.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "scopehost/hostlib/SlotCall.h"
#include "tests/wine/validate/AudioThread.h"
#include "tests/wine/validate/ValidatorFixture.h"

using hostlib::callSlot;

namespace {

// Mixes ordinary counts with odd ones and with 0, -5 and 40000, which lie outside the 1 to 32768
// that storm accepts when reading back.
const int32_t stormCounts[] = {128, 256, 512, 1024, 2048, 1000, 333, 4096, 8192, 0, -5, 40000};
// The -1 may be read back as it was set: storm accepts it along with 0, 1 and 2.
const int32_t stormNormalize[] = {0, 1, 2, -1};
// Includes values below 0, above 1 and NaN; whatever is sent, a read must give a number from 0 to
// 1.
const double stormSmoothing[] = {0.0, 0.25, 0.6, 1.0, 0.999, -0.5, 2.0, 1e-9, std::nan("")};
const int32_t stormCharts[] = {0, 1, 2, 3, -1, 4};

// The distribution includes both its ends, hence N - 1 for the last entry.
template <typename T, size_t N> T pick(std::mt19937& rng, const T (&table)[N]) {
    return table[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

// One automation thread: every call checked against what any mix of the others could leave.
struct StormTally {
    std::atomic<uint64_t> sets{0}, gets{0}, steps{0}, faults{0};
    std::mutex mutex;
    std::string first;
    // Counts each fault but keeps only the first message, under the mutex because several threads
    // may fail at the same moment.
    void fault(const std::string& what) {
        ++faults;
        std::lock_guard<std::mutex> hold(mutex);
        if (first.empty()) first = what;
    }
};

// Each thread has its own generator, so its sequence of choices follows from its seed; how the
// threads interleave still varies. A single get cannot be compared with an expected value, as
// another thread may have set the property in between, so only ranges are checked.
void storm(void* effect, uint32_t seed, const std::atomic<bool>& quit, StormTally& t) {
    std::mt19937 rng(seed);
    while (!quit.load()) {
        // Of the ten values, 0 to 3 set, 4 to 7 get, and 8 and 9 step: 40, 40 and 20 percent of
        // the calls.
        const int what = std::uniform_int_distribution<int>(0, 9)(rng);
        const int32_t index = std::uniform_int_distribution<int32_t>(0, 3)(rng);
        if (what < 4) {
            // For index 2 this integer is drawn too but not sent; the pointer below then selects
            // the double.
            int32_t i = index == 0   ? pick(rng, stormCounts)
                        : index == 1 ? pick(rng, stormNormalize)
                                     : pick(rng, stormCharts);
            double d = pick(rng, stormSmoothing);
            void* value = index == 2 ? static_cast<void*>(&d) : static_cast<void*>(&i);
            callSlot<void>(effect, hostlib::slotSetParameter, index, value, 0);
            ++t.sets;
            // Automation as fast as a host sends it, not faster than the window thread can take:
            // every set from another thread is work on that thread.
            Sleep(1);
        } else if (what < 8) {
            uint8_t bytes[8];
            // A pattern that shows up an answer of 1 with nothing written: read as an integer or
            // as a double it is negative, and so outside each accepted range.
            std::memset(bytes, 0xA5, sizeof bytes);
            const int32_t answer =
                callSlot<int32_t>(effect, hostlib::slotGetParameter, index, static_cast<void*>(bytes));
            ++t.gets;
            // The same bytes are read both ways, and the index decides below which reading counts.
            int32_t i;
            double d;
            std::memcpy(&i, bytes, 4);
            std::memcpy(&d, bytes, 8);
            // At most one fault per read, the first that applies. The smoothing test is written as
            // a negated range so that NaN, for which both comparisons are false, is caught as
            // well.
            if (answer != 1)
                t.fault("getParameter(" + std::to_string(index) + ") answered " + std::to_string(answer) +
                        ", expected 1");
            else if (index == 0 && (i < 1 || i > 32768))
                t.fault("Samples read " + std::to_string(i) + ", outside 1 to 32768");
            else if (index == 1 && i != 0 && i != 1 && i != 2 && i != -1)
                t.fault("Normalize read " + std::to_string(i) + ", never set");
            else if (index == 2 && !(d >= 0.0 && d <= 1.0))
                t.fault("Smooth read " + std::to_string(d) + ", outside 0 to 1");
            else if (index == 3 && (i < 0 || i > 3))
                t.fault("Chart Type read " + std::to_string(i) + ", outside 0 to 3");
            // Index 4 is the first past the four properties; the marker value must survive the
            // refused call.
            int32_t untouched = 0x12345678;
            if (callSlot<int32_t>(effect, hostlib::slotGetParameter, 4, static_cast<void*>(&untouched)) !=
                    0 ||
                untouched != 0x12345678)
                t.fault("getParameter(4) must answer 0 and write nothing");
        } else {
            // In and out value: it carries the direction into the call and the stepped smoothing
            // out of it.
            double v = what == 8 ? 1.0 : -1.0;
            const int32_t answer = callSlot<int32_t>(effect, hostlib::slotStepParameter, 2, 1, 2, &v);
            ++t.steps;
            // A step from 0 may give -0.05 and one from 1 may give 1.05, as the result is not
            // expected to be clamped; the 1e-12 allows for rounding.
            if (answer != 1 || !(v >= -0.05 - 1e-12 && v <= 1.05 + 1e-12))
                t.fault("stepParameter(2, 1, 2) answered " + std::to_string(answer) + " with " +
                        std::to_string(v) + ", expected 1 and a step of 0.05 from a smoothing in 0 to 1");
        }
    }
}

struct Panel {
    HWND dialog, normalize, samples, charts, smoothing;
};

// The two lists are told apart by their length, not by their order among the children: the one
// with 4 items holds the chart types. A list that is not found leaves its field null, which the
// test asserts on.
Panel findPanel(ValidatorInstance& v) {
    Panel p{v.window(), v.childOfClass("Button"), nullptr, nullptr, v.childOfClass("Edit")};
    for (int k = 0; k < 2; ++k) {
        HWND combo = v.childOfClass("ComboBox", k);
        (SendMessageA(combo, CB_GETCOUNT, 0, 0) == 4 ? p.charts : p.samples) = combo;
    }
    return p;
}

void select(const Panel& p, HWND combo, int item) {
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
    // cause is sent by hand.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageA(p.dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// What a user does: the check box, both lists, the wheel and typing into the smoothing box.
void usePanel(const Panel& p, std::mt19937& rng, uint64_t& actions) {
    switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
    case 0:
        SendMessageA(p.normalize, BM_CLICK, 0, 0);
        break;
    case 1:
        select(p, p.samples, std::uniform_int_distribution<int>(1, 6)(rng)); // 4096 down to 128
        break;
    case 2:
        select(p, p.charts, std::uniform_int_distribution<int>(0, 3)(rng));
        break;
    case 3:
        // The high word is the wheel's movement, where 120 is one notch; the sign gives the
        // direction.
        SendMessageA(p.dialog, WM_MOUSEWHEEL,
                     MAKEWPARAM(0, std::uniform_int_distribution<int>(0, 1)(rng) ? 120 : -120), 0);
        break;
    default: {
        char text[16];
        // Two decimals from 0.00 to 1.00, so at most four characters and the terminator.
        std::snprintf(text, sizeof text, "%.2f", std::uniform_int_distribution<int>(0, 100)(rng) / 100.0);
        SetFocus(p.smoothing);
        SetWindowTextA(p.smoothing, text);
        SetFocus(p.dialog); // leaving the box applies it
        break;
    }
    }
    ++actions;
}

// Reads the value attached to the selected item rather than its position; -1 when nothing is
// selected.
int32_t selectedData(HWND combo) {
    const LRESULT i = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return i < 0 ? -1 : static_cast<int32_t>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
}

} // namespace

TEST_F(ValidatorTest, ParameterStormFromFourThreadsWhileThePanelIsUsed) {
    // The same 256 as the audio thread's blocks below.
    ValidatorInstance* v = add(256);
    ASSERT_TRUE(v);
    showApart(*v, 0);
    ASSERT_EQ(4u, v->properties().size());
    v->start();
    const Panel panel = findPanel(*v);
    ASSERT_TRUE(panel.normalize && panel.samples && panel.charts && panel.smoothing)
        << "the panel's check box, two lists and smoothing box must be children of the window";

    AudioThread audio(*v, 256, 48000);
    audio.start();
    std::atomic<bool> quit{false};
    // Counted apart from the threads themselves, so that this thread can wait for them while
    // pumping instead of blocking in join.
    std::atomic<int> finished{0};
    StormTally tally;
    std::vector<std::thread> threads;
    for (uint32_t k = 0; k < 4; ++k)
        threads.emplace_back([&, k] {
            storm(v->effect, 1000 + k, quit, tally);
            ++finished;
        });

    const double seconds = runSeconds(1.5, 60);
    std::mt19937 rng(5);
    uint64_t panelActions = 0;
    // The signed difference from the tick count stays right when the 32-bit counter wraps during
    // the run.
    const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    while (static_cast<int>(until - GetTickCount()) > 0) {
        usePanel(panel, rng, panelActions);
        // The condition is never true, so this pumps for 15 ms between two actions; the false it
        // returns is expected.
        pumpUntil([] { return false; }, 15);
    }
    quit = true;
    // A storm thread may sit in setParameter until this thread pumps its message.
    EXPECT_TRUE(pumpUntil([&] { return finished.load() == 4; }, 30000))
        << "an automation thread did not come back within 30 s";
    // A join blocks the pump, so it is made only once all four have finished.
    for (auto& t : threads)
        if (finished.load() == 4)
            t.join();
        else
            t.detach();
    audio.stop();

    std::printf(
        "  %.1f s: %llu sets, %llu gets, %llu steps from 4 threads, %llu panel actions; audio %s; %llu "
        "refreshes\n",
        seconds, static_cast<unsigned long long>(tally.sets.load()),
        static_cast<unsigned long long>(tally.gets.load()),
        static_cast<unsigned long long>(tally.steps.load()), static_cast<unsigned long long>(panelActions),
        audio.checks.summary().c_str(), static_cast<unsigned long long>(v->refreshes()));
    EXPECT_EQ(0u, tally.faults.load()) << tally.first;
    EXPECT_EQ(0u, audio.checks.faults()) << audio.checks.firstFault();
    EXPECT_EQ(0u, v->bracketFaults()) << "displayBegin/displayEnd must pair on the window's thread";
    EXPECT_GT(tally.sets.load(), 0u);
    // Automation and panel both cause changes, so only a count above zero can be required.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(v->settingChanges(i), 0u)
            << "no settingChanged for property " << i << " in the whole storm";

    // Afterwards one host thread sets a state: properties and panel agree on it.
    const EffectState last{2048, 1, 0.3, 2};
    // Written from another thread while this one pumps, since a set from there needs the window's
    // thread to answer.
    ASSERT_TRUE(runOffThread([&] { v->writeState(last); }));
    EXPECT_EQ(last, v->readState()) << "read back " << describeState(v->readState());
    EXPECT_EQ(2048, selectedData(panel.samples)) << "the samples list does not show the host's count";
    EXPECT_EQ(2, selectedData(panel.charts)) << "the chart list does not show the host's chart";
    EXPECT_EQ(BST_CHECKED, SendMessageA(panel.normalize, BM_GETCHECK, 0, 0))
        << "Normalize is on but not checked";
    char text[32] = {0};
    GetWindowTextA(panel.smoothing, text, sizeof text);
    // The box shows three decimals, so 0.3 must appear as 0.300 and not in the two decimals that
    // usePanel types.
    EXPECT_STREQ("0.300", text) << "the smoothing box does not show the host's smoothing";
}

namespace {

struct InstancePlan {
    EffectState state;
    int blockLength;
};

// Sample counts from 128 to 32768, each used once, so that settings leaking from another instance
// show up in the final comparison.
const InstancePlan eightPlans[] = {
    {{128, 1, 0.6, 0}, 32},  {{256, 0, 0.0, 1}, 64},   {{1024, 1, 0.3, 2}, 512},  {{2048, 2, 0.9, 3}, 32},
    {{4096, 1, 0.6, 0}, 64}, {{8192, 0, 0.5, 1}, 512}, {{16384, 1, 0.1, 2}, 256}, {{32768, 1, 0.6, 3}, 128},
};

} // namespace

TEST_F(ValidatorTest, EightInstancesWithTheirOwnSettingsInRealTime) {
    std::vector<ValidatorInstance*> eight;
    std::vector<std::unique_ptr<AudioThread>> audio;
    for (int i = 0; i < 8; ++i) {
        ValidatorInstance* v = add(eightPlans[i].blockLength);
        ASSERT_TRUE(v);
        v->writeState(eightPlans[i].state);
        showApart(*v, i);
        v->start();
        eight.push_back(v);
        audio.push_back(std::make_unique<AudioThread>(*v, eightPlans[i].blockLength, 48000));
        // Set before the thread is started further down.
        audio.back()->sampleCount = eightPlans[i].state.samples;
    }
    // Taken just before each audio thread starts, so that refreshes from setting up are not
    // counted.
    std::vector<uint64_t> refreshesBefore;
    for (int i = 0; i < 8; ++i) {
        refreshesBefore.push_back(eight[i]->refreshes());
        audio[i]->start();
    }
    const double seconds = runSeconds(2, 120);
    const DWORD begin = GetTickCount();
    // pumpUntil asks its condition once per turn, so the gap between two calls is the time one
    // message or one short wait took.
    DWORD longestTurn = 0, last = begin;
    pumpUntil(
        [&] {
            const DWORD now = GetTickCount();
            longestTurn = std::max(longestTurn, now - last);
            last = now;
            return now - begin >= static_cast<DWORD>(seconds * 1000);
        },
        static_cast<int>(seconds * 1000) + 30000);
    for (auto& a : audio)
        a->stop();
    // Read for all eight before any checks, because waitForPictures below pumps messages for every
    // instance and would raise the counts of those checked later.
    std::vector<uint64_t> refreshesDuring;
    for (int i = 0; i < 8; ++i)
        refreshesDuring.push_back(eight[i]->refreshes() - refreshesBefore[i]);

    PeriodOverruns overruns;
    for (int i = 0; i < 8; ++i) {
        const InstancePlan& p = eightPlans[i];
        AudioThread& a = *audio[i];
        overruns.merge(a.overruns);
        const uint64_t refreshes = refreshesDuring[i];
        SCOPED_TRACE("instance " + std::to_string(i) + ": " + describeState(p.state) + ", blocks of " +
                     std::to_string(p.blockLength));
        std::printf("  N %5d, blocks of %3d: %s, %.1f refreshes/s, %llu late blocks; %s\n", p.state.samples,
                    p.blockLength, a.checks.summary().c_str(), refreshes / seconds,
                    static_cast<unsigned long long>(a.lateBlocks.load()), a.durations.summary().c_str());
        EXPECT_EQ(0u, a.checks.faults()) << a.checks.firstFault();
        // A long run of 120 s demands 240 refreshes; a short one just a single refresh, as little
        // time passes.
        EXPECT_GE(refreshes, longRun() ? static_cast<uint64_t>(2 * seconds) : 1u)
            << "this instance's display was starved";
        EXPECT_EQ(p.state, eight[i]->readState())
            << "another instance's settings leaked in: read back " << describeState(eight[i]->readState());
        EXPECT_EQ(0u, eight[i]->bracketFaults());
        // A picture completes only every N samples: a long one may not have arrived yet.
        if (eight[i]->waitForPictures()) {
            EXPECT_GT(eight[i]->picture().count(0x00FF00), 0) << "no markers";
        }
    }
    // These timings are printed only; they depend on the machine and fail nothing.
    std::printf(
        "  longest turn of the window thread %lu ms; process calls against the 48 kHz periods, by N:\n%s",
        longestTurn, overruns.table().c_str());
}
