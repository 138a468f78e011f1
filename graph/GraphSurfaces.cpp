// The graph's two off-screen surfaces: memory DCs holding client-sized 32-bpp top-down DIB sections.
// A DIB section rather than a compatible bitmap: identical on Windows, and under Wine the only kind on
// which GdipFillRegion covers a region's last column and row (no seams between abutting bands).
#include "graph/ZRGraph2D.h"

#include "graph/DibSurface.h"

namespace {

// Selects fresh into dc (or gives the dc back its own bitmap when fresh is null) and frees the
// bitmap it held before.
void selectSurfaceBitmap(HDC dc, HBITMAP fresh, HBITMAP& held, HBITMAP& original) {
    if (!dc) {
        if (fresh) DeleteObject(fresh);
        return;
    }
    if (fresh) {
        HGDIOBJ previous = SelectObject(dc, fresh);
        if (!previous) { // not selected: keep what the dc has
            DeleteObject(fresh);
            return;
        }
        if (!held) original = static_cast<HBITMAP>(previous);
    } else if (held) {
        SelectObject(dc, original);
    }
    if (held) DeleteObject(held);
    held = fresh;
}

void releaseSurface(HDC& dc, HBITMAP& held, HBITMAP& original) {
    if (dc) {
        if (held) SelectObject(dc, original);
        DeleteDC(dc);
    }
    if (held) DeleteObject(held);
    dc = nullptr;
    held = nullptr;
    original = nullptr;
}

} // namespace

void ZRGraph2D::replaceSurfaceBitmaps(int width, int height) {
    void* bits = nullptr;
    HBITMAP back = createTopDownDib(backBufferDC, width, height, bits);
    selectSurfaceBitmap(backBufferDC, back, backBufferBitmap, backBufferOldBitmap);
    // Pixels are written directly only into a bitmap that is really the back buffer's.
    backBufferPixels = back && backBufferBitmap == back
                           ? PixelSurface{static_cast<uint32_t*>(bits), width, height}
                           : PixelSurface{};
    void* cacheBits = nullptr;
    selectSurfaceBitmap(gridCacheDC, createTopDownDib(gridCacheDC, width, height, cacheBits), gridCacheBitmap,
                        gridCacheOldBitmap);
}

void ZRGraph2D::releaseSurfaces() {
    backBufferPixels = PixelSurface{};
    releaseSurface(backBufferDC, backBufferBitmap, backBufferOldBitmap);
    releaseSurface(gridCacheDC, gridCacheBitmap, gridCacheOldBitmap);
}
