#include "scopehost/app/LiveRun.h"

#include <atomic>
#include <cstdio>

#include "scopehost/app/MessagePump.h"

namespace {

std::atomic<bool> stopRequested{false};
WNDPROC effectWindowProc = nullptr;

// The effect's dialog ignores its close box; the host takes WM_CLOSE as the end of the run,
// the way a host closes the plug-in window it shows.
LRESULT CALLBACK closeWatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        stopRequested.store(true);
        return 0;
    }
    return CallWindowProcA(effectWindowProc, window, message, wParam, lParam);
}

BOOL WINAPI onConsoleBreak(DWORD) {
    stopRequested.store(true);
    return TRUE;
}

} // namespace

int runLive(HostSession& s, AudioFeeder& feeder, const HostOptions& options) {
    std::string error;
    if (!startPlayback(s, feeder, error)) {
        std::fprintf(stderr, "lumivector-host: %s\n", error.c_str());
        return 1;
    }
    stopRequested.store(false);
    effectWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(s.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&closeWatcher)));
    SetConsoleCtrlHandler(&onConsoleBreak, TRUE);
    if (options.seconds > 0)
        std::printf("running live for %g s (close the window or press Ctrl+C to stop)\n", options.seconds);
    else
        std::printf("running live: close the window or press Ctrl+C to stop\n");
    std::fflush(stdout);

    const double limit = options.seconds > 0 ? options.seconds * 1000.0 : 0.0;
    const DWORD timeout = limit > 0 && limit < 4.0e9 ? static_cast<DWORD>(limit) : INFINITE;
    pumpUntil([&] { return stopRequested.load() || !IsWindow(s.window); }, timeout);

    SetConsoleCtrlHandler(&onConsoleBreak, FALSE);
    if (effectWindowProc && IsWindow(s.window))
        SetWindowLongPtrA(s.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(effectWindowProc));
    effectWindowProc = nullptr;
    stopPlayback(s, feeder);
    return 0;
}
