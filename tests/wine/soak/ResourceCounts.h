// What a long-running host watches for leaks: GUI object counts, windows and private memory.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

struct ResourceCounts {
    DWORD gdiObjects = 0; // GetGuiResources; Wine answers 0 (not implemented there)
    DWORD userObjects = 0;
    int threadWindows = 0; // this thread's windows, top-level and children
    size_t privateBytes = 0;
    bool privateIsPagefile = false; // PrivateUsage read 0, PagefileUsage stands in
};

// Dialog thread (the calling thread's windows are counted).
ResourceCounts takeResourceCounts();

// Whether GetGuiResources gives real figures on this system.
bool guiCountsAvailable(const ResourceCounts& c);

// The GDI objects and windows an effect instance owns, read white-box before it is unloaded,
// so that their death can be checked where the object counts are not available.
struct OwnedHandles {
    std::vector<HGDIOBJ> gdi;
    std::vector<HWND> windows;
};

// Handles that still answer GetObjectType or IsWindow.
int liveHandles(const OwnedHandles& h);
