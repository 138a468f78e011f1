/*
 * Creates 32-bit bitmaps with directly addressable pixels and ties one to a memory DC for the
 * lifetime of a DibSurface.
 */
#include "graph/DibSurface.h"

#include <algorithm>

HBITMAP createTopDownDib(HDC dc, int width, int height, void*& bits) {
    bits = nullptr;
    if (!dc || width <= 0 || height <= 0) return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

DibSurface::DibSurface(int w, int h, uint32_t fill) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    void* b = nullptr;
    bitmap = createTopDownDib(dc, width, height, b);
    if (bitmap) old = SelectObject(dc, bitmap);
    // A null old means there is no selected bitmap; bits then stays null and usable() is false.
    if (!old) return;
    bits = static_cast<uint32_t*>(b);
    std::fill(bits, bits + static_cast<size_t>(width) * height, fill);
}

DibSurface::~DibSurface() {
    // A bitmap cannot be deleted while selected, so the DC gets its first one back beforehand.
    if (old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
}
