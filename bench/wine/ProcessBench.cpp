// The audio thread under Wine: the real module, one instance as a host runs it, with the display
// timer drawing on this thread while an audio thread calls process at full speed with blocks of a
// playing signal, each call inside the host's gate. For N = 1024, 8192 and 32768 and blocks of 512
// and 32 it prints the distribution of process call durations, apart for the calls that complete a
// picture and those that only collect, and how many calls took longer than the period of a 32-,
// 64- and 512-sample block at 48 kHz, and the private memory the instance holds as it plays (its
// first instance also loads GDI+). With --loaded the same runs again with a busy thread on
// every processor.
//
// Usage: process_bench.exe [seconds per run] [--loaded]   (default 2 s; headless Wine prefix)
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

struct Durations {
    DurationHistogram all, completing, collecting;
};

// The process's committed private memory, walked region by region: Wine's process counters do not
// follow the heap.
int64_t privateBytes() {
    int64_t total = 0;
    MEMORY_BASIC_INFORMATION m;
    char* p = nullptr;
    while (VirtualQuery(p, &m, sizeof m) == sizeof m) {
        if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) total += static_cast<int64_t>(m.RegionSize);
        char* next = static_cast<char*>(m.BaseAddress) + m.RegionSize;
        if (next <= p) break;
        p = next;
    }
    return total;
}

// Periods of host blocks at 48 kHz, in nanoseconds.
constexpr int64_t periodOf(int samples) {
    return static_cast<int64_t>(samples) * 1000000000 / 48000;
}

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
bool run(hostlib::EffectModule& module, int n, int hostBlock, int seconds, Durations& d, int64_t& refreshes,
         int64_t& instanceBytes) {
    const int64_t before = privateBytes();
    ProcessGate gate;
    hostlib::HostCallbacks callbacks;
    callbacks.keepLog = false;
    callbacks.blockLength = callbacks.blockLength1 = hostBlock; // process takes the announced length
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
    instanceBytes = privateBytes() - before;
    quit = true;
    gate.close();
    audio.join();
    hostlib::callSlot<void>(effect, hostlib::slotStop);
    hostlib::unloadEffectWith(module, effect);
    pump();
    refreshes = brackets.load();
    return true;
}

std::string microseconds(int64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ns / 1e3);
    return text;
}

void printHeader() {
    std::printf(
        "| N | block | calls | completing: median, p99, p99.9, max (us) | collecting: median, p99, p99.9, "
        "max (us) | all: p99.9, max (us) | over 32 / 64 / 512 periods | refreshes/s | instance MB |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
}

std::string quantiles(const DurationHistogram& h) {
    return microseconds(h.quantileNanoseconds(0.5)) + ", " + microseconds(h.quantileNanoseconds(0.99)) +
           ", " + microseconds(h.quantileNanoseconds(0.999)) + ", " + microseconds(h.maxNanoseconds());
}

void printRow(int n, int block, const Durations& d, int64_t refreshes, int seconds, int64_t instanceBytes) {
    std::printf("| %d | %d | %llu | %s | %s | %s, %s | %llu / %llu / %llu | %.1f | %.1f |\n", n, block,
                static_cast<unsigned long long>(d.all.count()), quantiles(d.completing).c_str(),
                quantiles(d.collecting).c_str(), microseconds(d.all.quantileNanoseconds(0.999)).c_str(),
                microseconds(d.all.maxNanoseconds()).c_str(),
                static_cast<unsigned long long>(d.all.countAbove(periodOf(32))),
                static_cast<unsigned long long>(d.all.countAbove(periodOf(64))),
                static_cast<unsigned long long>(d.all.countAbove(periodOf(512))),
                static_cast<double>(refreshes) / seconds, instanceBytes / 1048576.0);
    std::fflush(stdout);
}

// The memory one more instance holds at N once it has shown a few pictures, with a first instance
// alive so that GDI+ and the window class are already there.
void printInstanceMemory(hostlib::EffectModule& module) {
    hostlib::HostCallbacks callbacks;
    callbacks.keepLog = false;
    callbacks.blockLength = callbacks.blockLength1 = 512;
    void* keeper = hostlib::loadEffectWith(module, callbacks, 1, nullptr);
    std::printf("\n| N | memory of one more instance (MB) |\n|---|---|\n");
    const std::vector<double> left = makeChannel(512, 0), right = makeChannel(512, 1);
    std::vector<double> outLeft(512), outRight(512);
    double* in[2] = {const_cast<double*>(left.data()), const_cast<double*>(right.data())};
    double* out[2] = {outLeft.data(), outRight.data()};
    double** inputs[2] = {&in[0], &in[1]};
    double** outputs[2] = {&out[0], &out[1]};
    for (int n : {1024, 8192, 32768}) {
        const int64_t before = privateBytes();
        void* effect = hostlib::loadEffectWith(module, callbacks, 1, nullptr);
        if (!effect) break;
        HWND dialog = hostlib::callSlot<HWND>(effect, hostlib::slotGetWindow);
        if (dialog) ShowWindow(dialog, SW_SHOW);
        int32_t samples = n;
        hostlib::callSlot<void>(effect, hostlib::slotSetParameter, 0, static_cast<void*>(&samples), 0);
        hostlib::callSlot<void>(effect, hostlib::slotStart);
        for (int chart = 0; chart < 4; ++chart) {
            hostlib::callSlot<void>(effect, hostlib::slotSetParameter, 3, static_cast<void*>(&chart), 0);
            for (int call = 0; call < 2 * n / 512; ++call)
                hostlib::callSlot<int32_t>(effect, hostlib::slotProcess, inputs, outputs, 0);
            const DWORD end = GetTickCount() + 250;
            while (static_cast<int32_t>(end - GetTickCount()) > 0) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                pump();
            }
        }
        std::printf("| %d | %.1f |\n", n, (privateBytes() - before) / 1048576.0);
        hostlib::callSlot<void>(effect, hostlib::slotStop);
        hostlib::unloadEffectWith(module, effect);
        pump();
    }
    if (keeper) hostlib::unloadEffectWith(module, keeper);
    pump();
}

// Every N and block size, each in a run of its own.
bool runTable(hostlib::EffectModule& module, int seconds) {
    printHeader();
    for (int n : {1024, 8192, 32768})
        for (int block : {512, 32}) {
            Durations d;
            int64_t refreshes = 0, instanceBytes = 0;
            if (!run(module, n, block, seconds, d, refreshes, instanceBytes)) return false;
            printRow(n, block, d, refreshes, seconds, instanceBytes);
        }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int seconds = 2;
    bool loaded = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--loaded")
            loaded = true;
        else
            seconds = std::max(1, std::atoi(argv[i]));
    }
    hostlib::EffectModule module;
    std::string error;
    if (!module.open("Lumivector.dll", error)) {
        std::printf("process_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("process calls, %d s per run, the machine as it is\n", seconds);
    if (!runTable(module, seconds)) return 1;
    printInstanceMemory(module);
    if (!loaded) return 0;

    std::atomic<bool> stopLoad{false};
    std::vector<std::thread> load;
    const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cpus; ++i)
        load.emplace_back([&stopLoad] {
            volatile double x = 1.0;
            while (!stopLoad.load(std::memory_order_relaxed))
                x = std::sqrt(x + 1.0);
        });
    std::printf("\nwith %u busy threads\n", cpus);
    const bool ok = runTable(module, seconds);
    stopLoad = true;
    for (std::thread& t : load)
        t.join();
    return ok ? 0 : 1;
}
