/*
 * Keeps the calling thread's windows working while it waits for a condition, a quit or a timeout,
 * whichever comes first.
 */
#include "tools/host/MessagePump.h"

PumpResult pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD started = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Posted again so that an outer message loop sees the quit too.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return pumpQuit;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done && done()) return pumpDone;
        // Unsigned subtraction stays right when the tick count wraps.
        const DWORD elapsed = GetTickCount() - started;
        if (elapsed >= timeoutMs) return pumpTimedOut;
        const DWORD left = timeoutMs - elapsed;
        // Sleeps at most 10 ms, because done may turn true without any message arriving.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 10 ? left : 10, QS_ALLINPUT);
    }
}
