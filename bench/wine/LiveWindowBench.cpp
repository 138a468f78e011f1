// The effect's live window through the real module, as a host drives it: its window shown, the
// audio fed in real time on the window thread between messages, for ten seconds per sample count.
// Reports the refreshes per second (display brackets) and the share of the window thread spent in
// message handling, which the frames dominate.
//
// Usage: livewindow_bench.exe [seconds]   (run under the project's headless Wine prefix)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "scopehost/hostlib/EffectModule.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/SlotCall.h"

namespace {

constexpr int32_t displayBeginCode = 131;
constexpr int blockLength = 512;
constexpr double sampleRate = 44100.0;

int displayBegins = 0;

int32_t hostCallback(void*, int32_t code, int32_t, int32_t) {
    if (code == displayBeginCode) ++displayBegins;
    if (code == 11) return blockLength;
    if (code == 17) return 1; // 16-bit samples
    return 0;
}

double now() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * double(t.QuadPart) / double(f.QuadPart);
}

void measure(hostlib::EffectModule& module, int samples, double seconds) {
    void* effect = module.loadEffect(hostCallback, 1, nullptr);
    if (!effect) {
        std::printf("the module made no effect\n");
        return;
    }
    ShowWindow(hostlib::callSlot<HWND>(effect, hostlib::slotGetWindow), SW_SHOW);
    int32_t count = samples;
    hostlib::callSlot<void>(effect, hostlib::slotSetParameter, 0, static_cast<void*>(&count), 0);
    hostlib::callSlot<void>(effect, hostlib::slotStart);

    std::vector<double> left(blockLength), right(blockLength), outLeft(blockLength), outRight(blockLength);
    double *in[2] = {left.data(), right.data()}, *out[2] = {outLeft.data(), outRight.data()};
    double** inputs[2] = {&in[0], &in[1]};
    double** outputs[2] = {&out[0], &out[1]};
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> sample(-20000.0, 20000.0);

    displayBegins = 0;
    const double start = now();
    double nextBlock = start, inMessages = 0;
    while (now() - start < seconds * 1000.0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const double t0 = now();
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            inMessages += now() - t0;
        }
        if (now() < nextBlock) {
            Sleep(1);
            continue;
        }
        for (int i = 0; i < blockLength; ++i) { // a wide signal: half shared, half independent
            left[i] = sample(rng);
            right[i] = 0.5 * left[i] + 0.5 * sample(rng);
        }
        hostlib::callSlot<int32_t>(effect, hostlib::slotProcess, inputs, outputs, 0);
        nextBlock += blockLength * 1000.0 / sampleRate;
    }
    const double elapsed = now() - start;
    std::printf("| %5d | %5.2f | %5.1f %% |\n", samples, displayBegins * 1000.0 / elapsed,
                100.0 * inMessages / elapsed);
    hostlib::callSlot<void>(effect, hostlib::slotStop);
    module.unloadEffect(effect);
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    hostlib::EffectModule module;
    std::string error;
    if (!module.open(besideProgram("Lumivector.dll"), error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    std::printf("live window, %.0f s each: refreshes per second, window thread in messages\n", seconds);
    std::printf("| N | refreshes/s | window thread |\n|---|---|---|\n");
    for (int samples : {1024, 8192, 32768})
        measure(module, samples, seconds);
    return 0;
}
