// The clip of the direct markers: the plot rectangle, or the polar ring sector exactly as GDI+
// fills it, kept as runs of pixels until the layout changes. Window thread only.
#include <cstring>
#include <vector>

#include "graph/ZRGraph2D.h"

// Builds the pixel runs that directly written markers are clipped to. Without polar mode or an
// outline they come from the plot rectangle on each call. Otherwise the outline is used as a GDI+
// clip on a scratch bitmap, the painted pixels become a mask, and the mask becomes runs. That
// costs a full-surface fill, so the key equality here, exact in every field, decides whether the
// last polar result still serves.
bool ZRGraph2D::MarkerClipKey::operator==(const MarkerClipKey& o) const {
    return plot.left == o.plot.left && plot.top == o.plot.top && plot.right == o.plot.right &&
           plot.bottom == o.plot.bottom && width == o.width && height == o.height && cx == o.cx &&
           cy == o.cy && radiusMin == o.radiusMin && radiusMax == o.radiusMax && startDeg == o.startDeg &&
           endDeg == o.endDeg && xMin == o.xMin && xMax == o.xMax && yMin == o.yMin && yMax == o.yMax;
}

namespace {

// Which pixels of a width x height surface GDI+ paints through the clip of outline.
std::vector<uint8_t> outlinePixels(GpPath* outline, int width, int height) {
    std::vector<uint8_t> mask;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return mask;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so pixel (x, y) is at index y * width + x, the
    // same order as the mask.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = bitmap ? SelectObject(dc, bitmap) : nullptr;
    if (old) {
        std::memset(bits, 0, sizeof(uint32_t) * width * height);
        {
            // The inner scope ends the GDI+ surface before the bitmap is deselected and its DC
            // deleted.
            DrawingSurface surface(dc);
            BrushHolder ink(0xFFFFFFFF);
            surface.note(GdipSetClipPath(surface.graphics, outline, Gdiplus::CombineModeReplace));
            surface.note(GdipFillRectangleI(surface.graphics, ink.brush, 0, 0, width, height));
            surface.note(GdipFlush(surface.graphics, Gdiplus::FlushIntentionSync));
        }
        // The bits are read directly below, so GDI's batched work must finish first.
        GdiFlush();
        const uint32_t* pixels = static_cast<const uint32_t*>(bits);
        mask.resize(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = pixels[i] != 0;
        // A bitmap can't be deleted while it is selected into a DC.
        SelectObject(dc, old);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(dc);
    return mask;
}

} // namespace

void ZRGraph2D::prepareMarkerClip(GpPath* polarOutline) {
    const int width = backBufferPixels.width, height = backBufferPixels.height;
    if (!polar || !polarOutline) {
        clipSpansFromRect(markerClip, plotRect, width, height);
        // Makes the next polar call measure again even if its key matches the stored one, since
        // the runs now describe a rectangle.
        markerClipPolar = false;
        return;
    }
    const PolarGeometry g = polarGeometry();
    const MarkerClipKey key{plotRect,
                            width,
                            height,
                            static_cast<int>(g.cx),
                            static_cast<int>(g.cy),
                            g.polarRadiusMin,
                            g.polarRadiusMax,
                            polarStartDeg,
                            polarEndDeg,
                            xMin,
                            xMax,
                            yMin,
                            yMax};
    if (markerClipPolar && key == markerClipKey) return;
    const std::vector<uint8_t> mask =
        width > 0 && height > 0 ? outlinePixels(polarOutline, width, height) : std::vector<uint8_t>();
    // A surface without area or a failed scratch bitmap gives an empty clip, so no direct marker
    // pixels are written.
    if (mask.empty())
        clipSpansFromRect(markerClip, IRect{0, 0, 0, 0}, 0, 0);
    else
        clipSpansFromMask(markerClip, mask.data(), width, height);
    markerClipKey = key;
    markerClipPolar = true;
}
