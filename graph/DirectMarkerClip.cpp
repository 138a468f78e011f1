// The clip of the direct markers: the plot rectangle, or the polar ring sector exactly as GDI+
// fills it, kept as runs of pixels until the layout changes. Window thread only.
#include <vector>

#include "graph/ZRGraph2D.h"

#include "graph/DibSurface.h"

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
    DibSurface scratch(width, height);
    if (!scratch.usable()) return mask;
    {
        DrawingSurface surface(scratch.dc);
        BrushHolder ink(0xFFFFFFFF);
        surface.note(GdipSetClipPath(surface.graphics, outline, Gdiplus::CombineModeReplace));
        surface.note(GdipFillRectangleI(surface.graphics, ink.brush, 0, 0, width, height));
        surface.note(GdipFlush(surface.graphics, Gdiplus::FlushIntentionSync));
    }
    GdiFlush();
    mask.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = scratch.bits[i] != 0;
    return mask;
}

} // namespace

void ZRGraph2D::prepareMarkerClip(GpPath* polarOutline) {
    const int width = backBufferPixels.width, height = backBufferPixels.height;
    const bool sector = polar && polarOutline;
    MarkerClipKey key{plotRect, width, height, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (sector) {
        const PolarGeometry g = polarGeometry();
        key = MarkerClipKey{
            plotRect,    width, height, g.cx, g.cy, g.polarRadiusMin, g.polarRadiusMax, polarStartDeg,
            polarEndDeg, xMin,  xMax,   yMin, yMax};
    }
    const int kind = sector ? sectorClip : rectangleClip;
    if (markerClipKind == kind && key == markerClipKey) return; // the layout is the same
    if (!sector) {
        clipSpansFromRect(markerClip, plotRect, width, height);
    } else {
        const std::vector<uint8_t> mask =
            width > 0 && height > 0 ? outlinePixels(polarOutline, width, height) : std::vector<uint8_t>();
        if (mask.empty())
            clipSpansFromRect(markerClip, IRect{0, 0, 0, 0}, 0, 0);
        else
            clipSpansFromMask(markerClip, mask.data(), width, height);
    }
    markerClipKey = key;
    markerClipKind = kind;
}
