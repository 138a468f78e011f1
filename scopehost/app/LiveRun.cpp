/*
 * Plays the source with the effect's window on the display until the user or the time limit ends
 * the run. runLive titles the window, starts playback, then puts closeWatcher in front of the
 * window's own procedure and installs a console handler. Both report through atomic flags that the
 * main thread checks while it pumps messages. On the way out the hooks come off before playback
 * stops.
 */
#include "scopehost/app/LiveRun.h"

#include <atomic>
#include <cstdio>

#include "scopehost/app/MessagePump.h"
#include "scopehost/audio/TestSignals.h"
#include "scopehost/hostlib/HostPaths.h"

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<bool> interrupted{false};
// The first picture is there well within this; a run goes on without it.
const DWORD firstPictureTimeoutMs = 5000;
WNDPROC effectWindowProc = nullptr;

// The effect's dialog ignores its close box; the host takes WM_CLOSE as the end of the run,
// the way a host closes the plug-in window it shows.
LRESULT CALLBACK closeWatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        stopRequested.store(true);
        // The message ends here, so the window still exists when playback is stopped.
        return 0;
    }
    return CallWindowProcA(effectWindowProc, window, message, wParam, lParam);
}

// Windows calls this on a thread of its own, hence the atomic flags. interrupted is set first, so
// whoever sees the stop request also sees its cause. Returning TRUE keeps the default handler from
// ending the process.
BOOL WINAPI onConsoleBreak(DWORD) {
    interrupted.store(true);
    stopRequested.store(true);
    return TRUE;
}

} // namespace

std::string liveWindowTitle(const HostOptions& options) {
    std::string what = signalName(options.signal);
    if (!options.wavPath.empty()) {
        const size_t slash = options.wavPath.find_last_of("\\/");
        what = slash == std::string::npos ? options.wavPath : options.wavPath.substr(slash + 1);
    }
    return what + " \xE2\x80\x94 Lumivector"; // an em dash
}

int runLive(HostSession& s, AudioFeeder& feeder, const HostOptions& options) {
    std::string error;
    if (s.window) SetWindowTextW(s.window, widen(liveWindowTitle(options)).c_str());
    if (!startPlayback(s, feeder, error)) {
        std::fprintf(stderr, "lumivector-host: %s\n", error.c_str());
        return 1;
    }
    stopRequested.store(false);
    interrupted.store(false);
    effectWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(s.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&closeWatcher)));
    SetConsoleCtrlHandler(&onConsoleBreak, TRUE);
    const DWORD started = GetTickCount();
    pumpUntil([&] { return s.gate.displayCount() > 0 || stopRequested.load() || !IsWindow(s.window); },
              firstPictureTimeoutMs);
    if (options.seconds > 0)
        std::printf("running live for %g s (close the window or press Ctrl+C to stop)\n", options.seconds);
    else
        std::printf("running live: close the window or press Ctrl+C to stop\n");
    std::fflush(stdout);

    const double limit = options.seconds > 0 ? options.seconds * 1000.0 : 0.0;
    // Unsigned subtraction stays right when the tick count wraps past zero.
    const DWORD shown = GetTickCount() - started;
    // The wait for the first picture counts toward the limit: 10 s with 400 ms used leaves 9600
    // ms, and a limit already used up leaves 0. Limits from 4.0e9 ms upward run without end, as
    // they come close to what a DWORD can hold.
    const DWORD timeout = limit <= 0 || limit >= 4.0e9 ? INFINITE
                          : limit > shown              ? static_cast<DWORD>(limit) - shown
                                                       : 0;
    pumpUntil([&] { return stopRequested.load() || !IsWindow(s.window); }, timeout);

    SetConsoleCtrlHandler(&onConsoleBreak, FALSE);
    if (effectWindowProc && IsWindow(s.window))
        SetWindowLongPtrA(s.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(effectWindowProc));
    effectWindowProc = nullptr;
    stopPlayback(s, feeder);
    return interrupted.load() ? exitInterrupted : 0;
}
