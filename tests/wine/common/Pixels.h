// Reading the pixels of real GDI surfaces, as 0x00RRGGBB, row-major, top row first.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Pixels of colour rgb inside the rectangle [left, right) x [top, bottom).
    int count(uint32_t rgb, int left, int top, int right, int bottom) const;
    int count(uint32_t rgb) const { return count(rgb, 0, 0, width, height); }
};

// Copies w x h pixels from a device context (a memory DC with its bitmap selected, or a window DC)
// into a 32-bpp DIB section with BitBlt, which Windows allows while the bitmap stays selected.
PixelImage readSurface(HDC dc, int w, int h);
// The client area of a window as it shows on screen (the window must be shown and painted).
PixelImage grabWindow(HWND window);

// A shown top-level window to parent graphs and panels in tests; destroyed with the object.
class TestParentWindow {
  public:
    TestParentWindow(int clientWidth = 640, int clientHeight = 480);
    ~TestParentWindow();
    HWND hwnd = nullptr;
};

// Delivers pending messages of this thread (paints, timers) for up to ms milliseconds.
void pumpMessages(int ms = 0);
