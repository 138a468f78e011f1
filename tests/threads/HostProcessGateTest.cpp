// The host's lock between the effect's display copy and process.
#include "scopehost/hostlib/ProcessGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(HostProcessGate, NestedBracketsHoldUntilTheOutermostEndAndStrayEndsAreIgnored) {
    ProcessGate gate;
    gate.endDisplay(); // stray: must not count or open anything
    EXPECT_FALSE(gate.displayHeld());
    EXPECT_EQ(0, gate.displayCount());
    gate.beginDisplay();
    gate.beginDisplay();
    gate.endDisplay();
    EXPECT_TRUE(gate.displayHeld());
    gate.endDisplay();
    EXPECT_FALSE(gate.displayHeld());
    EXPECT_EQ(1, gate.displayCount());
    EXPECT_TRUE(gate.enterProcess());
    gate.leaveProcess();
}

TEST(HostProcessGate, CloseLetsAWaitingAudioThreadGoWithoutProcessing) {
    ProcessGate gate;
    gate.beginDisplay(); // a bracket the effect never ends
    std::atomic<int> answer{-1};
    std::thread audio([&] { answer = gate.enterProcess() ? 1 : 0; });
    gate.close();
    audio.join(); // returning at all is the point
    EXPECT_EQ(0, answer.load());
    EXPECT_FALSE(gate.enterProcess());
    std::thread other([&] { // another thread's bracket no longer waits for the one left open
        gate.beginDisplay();
        gate.endDisplay();
    });
    other.join();
    gate.endDisplay();
    gate.beginDisplay(); // the effect's stop still brackets its last copy after close
    gate.endDisplay();
}

TEST(HostProcessGate, ABracketSentFromInsideProcessDoesNotWaitForItself) {
    ProcessGate gate;
    std::thread audio([&] {
        ASSERT_TRUE(gate.enterProcess());
        gate.beginDisplay(); // would deadlock if it waited for this very process call
        gate.endDisplay();
        gate.leaveProcess();
    });
    audio.join();
    EXPECT_EQ(1, gate.displayCount());
    EXPECT_FALSE(gate.displayHeld());
}

// The audio thread writes a picture non-atomically under the gate while two display threads
// copy it under their brackets: every copy must be whole, process never inside a bracket and
// never two brackets at once. Under ThreadSanitizer any overlap is also a reported race.
TEST(HostProcessGate, StressProcessNeverOverlapsTheDisplayCopy) {
    ProcessGate gate;
    std::vector<int> picture(4096, 0);
    std::atomic<bool> inProcess{false}, stop{false};
    std::atomic<int> inDisplay{0}, overlaps{0}, tornCopies{0};
    std::thread audio([&] {
        for (int block = 1; !stop.load(); ++block) {
            if (!gate.enterProcess()) break;
            inProcess = true;
            if (inDisplay.load() != 0) ++overlaps;
            for (int& v : picture)
                v = block;
            inProcess = false;
            gate.leaveProcess();
        }
    });
    const int refreshes = 1500;
    auto display = [&] {
        std::vector<int> copy(picture.size());
        for (int refresh = 0; refresh < refreshes; ++refresh) {
            gate.beginDisplay();
            if (refresh % 3 == 0) gate.beginDisplay(); // nesting must not loosen the hold
            if (inDisplay.fetch_add(1) != 0 || inProcess.load()) ++overlaps;
            copy = picture;
            if (inProcess.load()) ++overlaps;
            inDisplay.fetch_sub(1);
            if (refresh % 3 == 0) gate.endDisplay();
            gate.endDisplay();
            for (int v : copy)
                if (v != copy[0]) {
                    ++tornCopies;
                    break;
                }
        }
    };
    std::thread second(display);
    display();
    second.join();
    stop = true;
    gate.close();
    audio.join();
    EXPECT_EQ(0, overlaps.load());
    EXPECT_EQ(0, tornCopies.load());
    EXPECT_EQ(2 * refreshes, gate.displayCount());
}

} // namespace
