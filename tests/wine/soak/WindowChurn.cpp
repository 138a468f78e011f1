/*
 * Applies one random window action per call to an instance's dialog and counts it in the tally.
 * churnWindow() restores a minimised window before anything else; otherwise it resizes, plays a
 * drag, moves or minimises. All randomness comes from the caller's generator. The simulated drag
 * pumps messages itself, so handlers and timers run in the middle of it.
 */
#include "tests/wine/soak/WindowChurn.h"

namespace {

constexpr UINT resizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

// Mostly sizes a user drags to, sometimes the degenerate ones.
void randomSize(std::mt19937& rng, int& w, int& h) {
    // Of 20 equal draws, one gives 0 by 0, one a tiny size, one a very large one and 17 an
    // ordinary one.
    const int k = std::uniform_int_distribution<int>(0, 19)(rng);
    if (k == 0) {
        w = h = 0;
    } else if (k == 1) {
        w = std::uniform_int_distribution<int>(1, 40)(rng);
        h = std::uniform_int_distribution<int>(1, 40)(rng);
    } else if (k == 2) {
        w = std::uniform_int_distribution<int>(1000, 1600)(rng);
        h = std::uniform_int_distribution<int>(800, 1200)(rng);
    } else {
        w = std::uniform_int_distribution<int>(200, 900)(rng);
        h = std::uniform_int_distribution<int>(150, 750)(rng);
    }
}

void resize(HWND dialog, std::mt19937& rng, WindowTally& tally) {
    int w, h;
    randomSize(rng, w, h);
    SetWindowPos(dialog, nullptr, 0, 0, w, h, resizeFlags);
    ++tally.resizes;
}

// A drag: enter, a few sizing steps each clamped by the dialog as the system would ask, exit.
void sizeMoveLoop(HWND dialog, std::mt19937& rng, WindowTally& tally) {
    SendMessageA(dialog, WM_ENTERSIZEMOVE, 0, 0);
    const int steps = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int i = 0; i < steps; ++i) {
        RECT r;
        GetWindowRect(dialog, &r);
        int w, h;
        randomSize(rng, w, h);
        RECT drag = {r.left, r.top, r.left + w, r.top + h};
        const int edge = std::uniform_int_distribution<int>(WMSZ_LEFT, WMSZ_BOTTOMRIGHT)(rng);
        // The dialog may rewrite the rectangle while handling WM_SIZING, so the next call takes
        // its size from drag, not from w and h.
        SendMessageA(dialog, WM_SIZING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&drag));
        SetWindowPos(dialog, nullptr, drag.left, drag.top, drag.right - drag.left, drag.bottom - drag.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ++tally.resizes;
        const DWORD until = GetTickCount() + std::uniform_int_distribution<int>(0, 60)(rng);
        // Pumps at least once, even when the drawn pause is 0 ms.
        do {
            pumpPending();
            Sleep(1);
        } while (static_cast<int>(until - GetTickCount()) > 0);
    }
    SendMessageA(dialog, WM_EXITSIZEMOVE, 0, 0);
    ++tally.sizeMoveLoops;
}

} // namespace

void pumpPending() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void churnWindow(SoakInstance& instance, std::mt19937& rng, WindowTally& tally) {
    HWND dialog = instance.dialog();
    if (!dialog) return;
    // The flag carries over between calls, so the action after a minimise is a restore.
    if (instance.minimised) { // a minimised window only comes back
        ShowWindow(dialog, SW_RESTORE);
        instance.minimised = false;
        ++tally.restores;
        return;
    }
    // Out of ten: five resizes, two drags, one move, two minimises.
    const int k = std::uniform_int_distribution<int>(0, 9)(rng);
    if (k < 5) {
        resize(dialog, rng, tally);
    } else if (k < 7) {
        sizeMoveLoop(dialog, rng, tally);
    } else if (k < 8) {
        // Negative positions push the window partly past the left or top of the primary screen.
        SetWindowPos(dialog, nullptr, std::uniform_int_distribution<int>(-200, 800)(rng),
                     std::uniform_int_distribution<int>(-200, 600)(rng), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ++tally.moves;
    } else {
        ShowWindow(dialog, SW_MINIMIZE);
        instance.minimised = true;
        ++tally.minimises;
    }
}
