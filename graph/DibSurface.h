// A memory device context holding a top-down 32-bpp DIB section, whose pixels the graph reads and
// writes directly: the back buffer's bitmap and the scratch surfaces the pixel rules come from.
#pragma once

#include <windows.h>

#include <cstdint>

// A bitmap for dc, width x height, top row first; bits receives its pixels (null on failure).
HBITMAP createTopDownDib(HDC dc, int width, int height, void*& bits);

class DibSurface {
  public:
    DibSurface(int width, int height, uint32_t fill = 0);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    bool usable() const { return bits && old; }
    uint32_t at(int x, int y) const { return bits[y * width + x]; }

    HDC dc = nullptr;
    uint32_t* bits = nullptr;
    const int width, height;

  private:
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};
