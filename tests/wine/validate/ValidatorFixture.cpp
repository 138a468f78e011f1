/*
 * Gives each test a loaded module, a hang guard and a list of hosted instances, and lets the
 * window's thread wait without ceasing to handle messages. SetUp arms the guard before the module
 * opens; TearDown destroys the instances, then closes the module and disarms the guard last, so
 * that a hang in either is still caught.
 */
#include "tests/wine/validate/ValidatorFixture.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "tests/wine/common/ModuleFixture.h"

bool longRun() {
    const char* v = std::getenv("LUMI_VALIDATE_LONG");
    return v && *v == '1';
}

double runSeconds(double shortSeconds, double longSeconds) {
    return longRun() ? longSeconds : shortSeconds;
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const DWORD until = GetTickCount() + static_cast<DWORD>(timeoutMs);
    while (!done()) {
        if (static_cast<int>(until - GetTickCount()) <= 0) return false;
        // One message at a time: threads that keep sending must not hold this loop in one drain.
        MSG m;
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        } else {
            // Wakes early on input, but after 2 ms at the latest, because done() may turn true
            // without any message.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        }
    }
    return true;
}

bool runOffThread(const std::function<void()>& fn, int timeoutMs) {
    // Shared with the thread, so the flag still exists if the thread is left running after a
    // time-out.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread t([fn, done] {
        fn();
        *done = true;
    });
    if (!pumpUntil([&] { return done->load(); }, timeoutMs)) {
        t.detach();
        return false;
    }
    t.join();
    return true;
}

HangGuard::HangGuard(double seconds) : stopped(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    const DWORD ms = static_cast<DWORD>(seconds * 1000);
    thread = std::thread([this, ms] {
        if (WaitForSingleObject(stopped, ms) == WAIT_TIMEOUT) {
            std::printf("[  FAILED  ] validator hang: the test took over %lu s\n", ms / 1000);
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    });
}

HangGuard::~HangGuard() {
    // Wakes the waiting thread before the join, which would otherwise last until the time limit;
    // the handle is closed only after that thread has ended.
    SetEvent(stopped);
    thread.join();
    CloseHandle(stopped);
}

void ValidatorTest::SetUp() {
    guard = std::make_unique<HangGuard>(runSeconds(120, 1800));
    std::string error;
    ASSERT_TRUE(module.open(modulePathForTests(), error)) << error;
}

void ValidatorTest::TearDown() {
    instances.clear();
    pumpMessages();
    module.close();
    guard.reset();
}

ValidatorInstance* ValidatorTest::add(int32_t blockLength, int32_t sampleFormat) {
    // Stored before loading; a failed load takes it out again, so the list holds only loaded
    // instances.
    instances.push_back(std::make_unique<ValidatorInstance>(module));
    ValidatorInstance* v = instances.back().get();
    if (!v->load(blockLength, sampleFormat)) {
        ADD_FAILURE() << "LoadEffect gave no instance";
        instances.pop_back();
        return nullptr;
    }
    return v;
}

void ValidatorTest::showApart(ValidatorInstance& v, int slot) {
    SetWindowPos(v.window(), nullptr, 24 * slot, 16 * slot, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    v.show();
}
