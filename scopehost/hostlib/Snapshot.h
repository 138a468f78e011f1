// Pictures of a window for the headless host: its client area as it shows on screen, saved as
// PNG through GDI+. Dialog thread (the one that owns the window).
#pragma once

#include <windows.h>

#include <gdiplus.h>

#include <functional>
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

// Rows a picture gets under the window's pixels, and what paints them: `paint` gets the picture's
// DC and the strip's rectangle. The window's pixels are copied in after it, so they stay as the
// window shows them whatever it paints.
struct PictureStrip {
    int rows = 0;
    std::function<void(HDC dc, const RECT& strip)> paint;
};

// Copies the client area of a shown, painted window (BitBlt from its DC into a 32-bpp DIB
// section) and writes it to `path` as an opaque PNG, whole (under a part name, then renamed).
// With `keptPart` the part stays, named there, for the caller to commit; with `strip` the
// picture has that strip under the window's pixels. Needs a GdiplusScope. False with a one-line
// reason; `width` and `height` give the picture's size, the strip's rows included.
bool saveClientPng(HWND window, const std::string& path, int& width, int& height, std::string& error,
                   std::string* keptPart = nullptr, const PictureStrip* strip = nullptr);

// `image` as a PNG file, whole: encoded in memory, then written under a part name and renamed (or,
// with `keptPart`, the part left for the caller), so that a full disk or any other write error
// is named by the system's own reason. Needs a GdiplusScope.
bool writePngFile(Gdiplus::GpBitmap* image, const std::string& path, std::string& error,
                  std::string* keptPart = nullptr);

// The class id of GDI+'s PNG encoder; false if GDI+ has none. Needs a GdiplusScope.
bool findPngEncoder(CLSID& clsid);
