/*
 * Takes a snapshot of the process's GUI objects and private memory and of the calling thread's
 * windows, where a figure that cannot be read stays 0, and separately counts how many recorded
 * handles still exist.
 */
#include "tests/wine/soak/ResourceCounts.h"

#include <psapi.h>

namespace {

BOOL CALLBACK countChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// A top-level window counts once and its descendants once each, so a dialog with five controls
// adds 6. Returning TRUE keeps the enumeration going.
BOOL CALLBACK countTopLevel(HWND window, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, &countChild, count); // all descendants, not only direct children
    return TRUE;
}

} // namespace

ResourceCounts takeResourceCounts() {
    ResourceCounts c;
    HANDLE self = GetCurrentProcess();
    c.gdiObjects = GetGuiResources(self, GR_GDIOBJECTS);
    c.userObjects = GetGuiResources(self, GR_USEROBJECTS);
    EnumThreadWindows(GetCurrentThreadId(), &countTopLevel, reinterpret_cast<LPARAM>(&c.threadWindows));
    // Through kernel32, so the test needs no psapi import library.
    PROCESS_MEMORY_COUNTERS_EX m = {};
    m.cb = sizeof(m);
    if (K32GetProcessMemoryInfo(self, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof(m))) {
        c.privateBytes = m.PrivateUsage;
        if (c.privateBytes == 0) {
            c.privateBytes = m.PagefileUsage;
            c.privateIsPagefile = true;
        }
    }
    return c;
}

bool guiCountsAvailable(const ResourceCounts& c) {
    return c.gdiObjects > 0 || c.userObjects > 0;
}

int liveHandles(const OwnedHandles& h) {
    int live = 0;
    // Null entries are skipped, so callers may record handles that were not created; a handle
    // listed twice counts twice.
    for (HGDIOBJ o : h.gdi)
        if (o && GetObjectType(o) != 0) ++live;
    for (HWND w : h.windows)
        if (w && IsWindow(w)) ++live;
    return live;
}
