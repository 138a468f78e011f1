// The host's audio thread with the real effect: blocks flow in real time, pass through
// unchanged, and never one goes while the effect copies its display.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "abi/HostCallback.h"
#include "scopehost/hostlib/AudioFeeder.h"
#include "tests/wine/common/ModuleFixture.h"
#include "tests/wine/common/Pixels.h"

namespace {

class HostAudioFeeder : public ModuleTest {};

// The observer notes the count of fed blocks when a display bracket opens and compares it when the
// bracket closes. Any difference means that a block went through in between.
TEST_F(HostAudioFeeder, NoBlockGoesInsideADisplayBracket) {
    const struct {
        const char* what;
        int32_t sampleFormat;
        int blockLength;
        SignalKind signal;
    } cases[] = {
        {"16-bit host, 512-sample blocks, wide", 1, 512, wideSignal},
        {"32-bit host, 100-sample blocks, pan", 2, 100, panSignal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gate, feeder and counters are made anew for each case, and they outlive the effect,
        // whose callbacks reach them by reference.
        ProcessGate gate;
        AudioFeeder feeder;
        // No count of blocks can be -1, so an end without a begin would show up as a move.
        std::atomic<int64_t> blocksAtBegin{-1};
        std::atomic<int> movedInside{0}, brackets{0};
        hostlib::HostCallbacks cb;
        cb.blockLength = cb.blockLength1 = c.blockLength;
        cb.sampleFormat = c.sampleFormat;
        cb.keepLog = false;
        // The order matters: the gate closes before the count is taken and opens only after it is
        // compared. Otherwise a block fed just outside the bracket would be counted as inside.
        cb.observe = [&](const hostlib::CallbackRecord& r) {
            if (r.code == displayBegin) {
                gate.beginDisplay();
                blocksAtBegin = feeder.blocksFed.load();
            } else if (r.code == displayEnd) {
                if (feeder.blocksFed.load() != blocksAtBegin.load()) ++movedInside;
                ++brackets;
                gate.endDisplay();
            }
        };
        void* effect = load(cb);
        ASSERT_NE(nullptr, effect);
        HWND window = hostlib::callSlot<HWND>(effect, hostlib::slotGetWindow);
        ShowWindow(window, SW_SHOW);
        hostlib::callSlot<void>(effect, hostlib::slotStart);
        // The feeder is filled in completely before startFeeding, as its thread works from these
        // fields.
        feeder.effect = effect;
        feeder.gate = &gate;
        feeder.blockLength = c.blockLength;
        feeder.fullScale = hostFullScale(c.sampleFormat);
        feeder.source = signalSource(c.signal, 44100);
        std::string error;
        ASSERT_TRUE(startFeeding(feeder, error)) << error;
        // The window's timer refreshes need this thread's message loop, while the audio runs on
        // its own thread.
        pumpMessages(1000);
        // Feeding ends before the effect is stopped and unloaded, so that no block reaches an
        // effect that is gone.
        stopFeeding(feeder);
        hostlib::callSlot<void>(effect, hostlib::slotStop);
        unload(effect);

        EXPECT_GT(feeder.blocksFed.load(), 0);
        EXPECT_EQ(0, feeder.passThroughErrors.load());
        EXPECT_GE(brackets.load(), 3); // timer refreshes ran while the audio flowed
        EXPECT_EQ(0, movedInside.load());
    }
}

TEST_F(HostAudioFeeder, StopsAtOnceEvenWhenADisplayBracketWasLeftOpen) {
    ProcessGate gate;
    AudioFeeder feeder;
    // No observer here: the test alone closes and opens the gate.
    hostlib::HostCallbacks cb;
    void* effect = load(cb);
    ASSERT_NE(nullptr, effect);
    hostlib::callSlot<void>(effect, hostlib::slotStart);
    feeder.effect = effect;
    feeder.gate = &gate;
    feeder.source = signalSource(centreSignal, 44100);
    std::string error;
    ASSERT_TRUE(startFeeding(feeder, error)) << error;
    gate.beginDisplay(); // as if the effect forgot its displayEnd
    // Taken after the gate closed, so the count must still be the same after the wait and the
    // stop.
    const int64_t held = feeder.blocksFed.load();
    pumpMessages(50);
    stopFeeding(feeder); // must not hang on the closed gate
    EXPECT_EQ(held, feeder.blocksFed.load());
    gate.endDisplay();
    hostlib::callSlot<void>(effect, hostlib::slotStop);
    unload(effect);
}

} // namespace
