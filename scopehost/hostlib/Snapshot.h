// Pictures of a window for the headless host: its client area as it shows on screen, saved as
// PNG through GDI+. Dialog thread (the one that owns the window).
#pragma once

#include <windows.h>

#include <string>

// GDI+ for the host's own use (the effect starts its own); running while the object lives.
struct GdiplusScope {
    GdiplusScope();
    ~GdiplusScope();
    GdiplusScope(const GdiplusScope&) = delete;
    GdiplusScope& operator=(const GdiplusScope&) = delete;
    ULONG_PTR token = 0;
    bool running = false;
};

// Copies the client area of a shown, painted window (BitBlt from its DC into a 32-bpp DIB
// section) and writes it to `path` as an opaque PNG, whole (under a part name, then renamed).
// With `keptPart` the part stays, named there, for the caller to commit. Needs a GdiplusScope.
// False with a one-line reason; `width` and `height` give the picture's size.
bool saveClientPng(HWND window, const std::string& path, int& width, int& height, std::string& error,
                   std::string* keptPart = nullptr);

// The class id of GDI+'s PNG encoder; false if GDI+ has none. Needs a GdiplusScope.
bool findPngEncoder(CLSID& clsid);
