#include "scopehost/app/MessagePump.h"

namespace {

// The effect's window is a modeless dialog: its keyboard interface (Tab between the controls,
// the keys a control asks for) works only when the loop hands it its messages.
bool passedToDialog(MSG& msg) {
    if (!msg.hwnd) return false;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    const ATOM dialogClass = 32770; // WC_DIALOG
    if (!root || GetClassWord(root, GCW_ATOM) != dialogClass) return false;
    return IsDialogMessageA(root, &msg) != FALSE;
}

} // namespace

PumpResult pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD started = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return pumpQuit;
            }
            if (passedToDialog(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done && done()) return pumpDone;
        const DWORD elapsed = GetTickCount() - started;
        if (elapsed >= timeoutMs) return pumpTimedOut;
        const DWORD left = timeoutMs - elapsed;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 10 ? left : 10, QS_ALLINPUT);
    }
}
