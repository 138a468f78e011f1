// Delivering the main thread's window messages (the effect's paints and display timer) while
// the host waits for something.
#pragma once

#include <windows.h>

#include <functional>

enum PumpResult { pumpDone, pumpTimedOut, pumpQuit };

// Pumps until `done` answers true (asked after each round of messages, at least every 10 ms;
// a null `done` never is) or `timeoutMs` has passed. A WM_QUIT ends the wait at once and is
// posted again, so that an outer loop sees it too.
PumpResult pumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
