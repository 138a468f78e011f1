// The audio thread's worst case under Wine: the real module, one instance as a host runs it, with
// the display timer drawing on this thread while an audio thread calls process at full speed with
// blocks of 512 samples of a playing signal, each call inside the host's gate. Prints the
// distribution of process call durations, for all calls and apart for the calls that complete a
// picture, once on the machine as it is and once with a busy thread on every processor.
//
// Usage: process_bench.exe [seconds per run [N]]   (defaults 5 s, N = 32768; headless Wine prefix)
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DurationHistogram.h"
#include "abi/HostCallback.h"
#include "graph/math/Angles.h"
#include "scopehost/hostlib/EffectModule.h"
#include "scopehost/hostlib/HostCallbacks.h"
#include "scopehost/hostlib/ProcessGate.h"
#include "scopehost/hostlib/SlotCall.h"

namespace {

constexpr int hostBlock = 512;

struct Durations {
    DurationHistogram all, completing, collecting;
};

// Two tones with a drifting phase between the channels and some noise, at the 16-bit scale.
std::vector<double> makeChannel(int length, int channel) {
    std::vector<double> v(length);
    std::mt19937 random(11 + channel);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (int i = 0; i < length; ++i) {
        const double t = i / 44100.0;
        v[i] = 32768.0 * (0.5 * std::sin(2 * pi * 440 * t + channel * 0.7 * std::sin(3 * t)) + noise(random));
    }
    return v;
}

void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

int64_t nanoseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
    return static_cast<int64_t>((to.QuadPart - from.QuadPart) * 1e9 /
                                static_cast<double>(frequency.QuadPart));
}

// One run: load, set N, start, feed for `seconds` while this thread pumps the display, unload.
bool run(hostlib::EffectModule& module, int n, int seconds, Durations& d, int64_t& refreshes) {
    ProcessGate gate;
    hostlib::HostCallbacks callbacks;
    callbacks.keepLog = false;
    std::atomic<int64_t> brackets{0};
    callbacks.answer = [&](void*, int32_t code, int32_t a, int32_t) -> int32_t {
        if (code == displayBegin) gate.beginDisplay();
        if (code == displayEnd) {
            gate.endDisplay();
            ++brackets;
        }
        if (code == queryBlockLength) return a == 0 ? callbacks.blockLength : callbacks.blockLength1;
        return 0;
    };
    void* effect = hostlib::loadEffectWith(module, callbacks, 1, nullptr);
    if (!effect) return false;
    HWND dialog = hostlib::callSlot<HWND>(effect, hostlib::slotGetWindow);
    if (dialog) ShowWindow(dialog, SW_SHOW);
    int32_t samples = n;
    hostlib::callSlot<void>(effect, hostlib::slotSetParameter, 0, static_cast<void*>(&samples), 0);
    hostlib::callSlot<void>(effect, hostlib::slotStart);

    const std::vector<double> left = makeChannel(4 * n + hostBlock, 0),
                              right = makeChannel(4 * n + hostBlock, 1);
    std::atomic<bool> quit{false};
    std::thread audio([&] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL); // as hosts run theirs
        std::vector<double> outLeft(hostBlock), outRight(hostBlock);
        double* in[2];
        double* out[2] = {outLeft.data(), outRight.data()};
        double** inputs[2] = {&in[0], &in[1]};
        double** outputs[2] = {&out[0], &out[1]};
        LARGE_INTEGER frequency, t0, t1;
        QueryPerformanceFrequency(&frequency);
        const int callsPerPicture = (n + hostBlock - 1) / hostBlock;
        const int positions = static_cast<int>(left.size()) - hostBlock;
        int from = 0;
        for (int64_t call = 0; !quit.load(std::memory_order_relaxed); ++call) {
            in[0] = const_cast<double*>(left.data()) + from;
            in[1] = const_cast<double*>(right.data()) + from;
            from = from + hostBlock < positions ? from + hostBlock : 0;
            if (!gate.enterProcess()) break;
            QueryPerformanceCounter(&t0);
            hostlib::callSlot<int32_t>(effect, hostlib::slotProcess, inputs, outputs, 0);
            QueryPerformanceCounter(&t1);
            gate.leaveProcess();
            const int64_t ns = nanoseconds(t0, t1, frequency);
            d.all.add(ns);
            // n a multiple of the block: every callsPerPicture-th call completes one picture.
            (call % callsPerPicture == callsPerPicture - 1 ? d.completing : d.collecting).add(ns);
        }
    });
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    while (static_cast<int32_t>(end - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        pump();
    }
    quit = true;
    gate.close();
    audio.join();
    hostlib::callSlot<void>(effect, hostlib::slotStop);
    hostlib::unloadEffectWith(module, effect);
    pump();
    refreshes = brackets.load();
    return true;
}

void print(const char* machine, const Durations& d, int64_t refreshes) {
    std::printf("%s, %lld refreshes drawn\n", machine, static_cast<long long>(refreshes));
    std::printf("  all calls:           %s\n", d.all.summary().c_str());
    std::printf("  completing a picture: %s\n", d.completing.summary().c_str());
    std::printf("  collecting only:     %s\n", d.collecting.summary().c_str());
    std::printf("  calls over 1 ms: %llu\n", static_cast<unsigned long long>(d.all.countAbove(1000000)));
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int n = argc > 2 ? std::max(hostBlock, std::atoi(argv[2]) / hostBlock * hostBlock) : 32768;
    hostlib::EffectModule module;
    std::string error;
    if (!module.open("Lumivector.dll", error)) {
        std::printf("process_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("process calls of %d samples, N = %d, %d s per run\n", hostBlock, n, seconds);

    Durations idle;
    int64_t refreshes = 0;
    if (!run(module, n, seconds, idle, refreshes)) return 1;
    print("machine as it is", idle, refreshes);

    std::atomic<bool> stopLoad{false};
    std::vector<std::thread> load;
    const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cpus; ++i)
        load.emplace_back([&stopLoad] {
            volatile double x = 1.0;
            while (!stopLoad.load(std::memory_order_relaxed))
                x = std::sqrt(x + 1.0);
        });
    Durations loaded;
    const bool ok = run(module, n, seconds, loaded, refreshes);
    stopLoad = true;
    for (std::thread& t : load)
        t.join();
    if (!ok) return 1;
    char label[64];
    std::snprintf(label, sizeof label, "with %u busy threads", cpus);
    print(label, loaded, refreshes);
    return 0;
}
