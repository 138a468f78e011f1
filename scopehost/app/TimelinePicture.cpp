/*
 * Paints the report's timeline into a pixel buffer in memory and saves it as a PNG.
 * writeTimelinePng wraps the buffer in a GDI+ bitmap and hands the shared drawing code a Canvas,
 * whose overrides turn bars, lines and text into pixels. GDI+ and the direct writes in fill share
 * that one buffer, so their order has to be kept by flushing. GDI+ must already be running, as
 * nothing here starts it.
 */
#include "scopehost/app/TimelinePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "graph/GdiPlus.h"
#include "graph/GraphFont.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"
#include "scopehost/hostlib/Snapshot.h"

namespace {

// The charts' own fallback: Arial, the generic sans-serif, then any installed face.
GpFont* makeFont(float points) {
    return createGraphFont(L"Arial", points);
}

// The GDI+ surface the shared drawing (report/TimelineDrawing) paints on.
struct Canvas : TimelineCanvas {
    GpGraphics* g = nullptr;
    GpFont* font = nullptr;
    GpFont* titleFont = nullptr;
    GpStringFormat* format = nullptr;
    // The canvas owns these four handles. Each is checked because it stays null if it was never
    // made.
    ~Canvas() {
        if (format) GdipDeleteStringFormat(format);
        if (titleFont) GdipDeleteFont(titleFont);
        if (font) GdipDeleteFont(font);
        if (g) GdipDeleteGraphics(g);
    }

    // A picture has thousands of bars in a dozen colours: one brush per colour, not per bar.
    std::vector<std::pair<Gdiplus::ARGB, std::unique_ptr<BrushHolder>>> brushes;
    GpBrush* brush(Gdiplus::ARGB colour) {
        for (const auto& b : brushes)
            if (b.first == colour) return b.second->brush;
        brushes.emplace_back(colour, std::make_unique<BrushHolder>(colour));
        return brushes.back().second->brush;
    }
    // The picture's own pixels (the bitmap draws into them): an opaque bar is written straight
    // in, its edges at the nearest pixel, which costs a thousandth of a GDI+ fill under Wine.
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    void fill(uint32_t colour, float x, float y, float w, float h) override {
        // Only full alpha may overwrite pixels: a colour such as 0x80FF0000 has to be blended with
        // what lies beneath, which GDI+ does.
        if (pixels == nullptr || (colour >> 24) != 0xFF) {
            if (GpBrush* b = brush(colour)) GdipFillRectangle(g, b, x, y, w, h);
            return;
        }
        // Drawing that GDI+ still has queued must land first, or it could later cover this bar.
        GdipFlush(g, Gdiplus::FlushIntentionSync);
        // The far edge is rounded from x + w, not from w, so bars that touch share an edge without
        // gap or overlap. With x = 10.4 and w = 5.3 the edges are 10 and 16, and columns 10 to 15
        // are filled.
        const int x0 = std::max(0, static_cast<int>(std::lround(x))),
                  x1 = std::min(width, static_cast<int>(std::lround(x + w)));
        const int y0 = std::max(0, static_cast<int>(std::lround(y))),
                  y1 = std::min(height, static_cast<int>(std::lround(y + h)));
        // For a bar wholly off to the side x1 can be less than x0; the max turns that into an
        // empty range.
        for (int row = y0; row < y1; ++row)
            std::fill(pixels + static_cast<size_t>(row) * static_cast<size_t>(width) + x0,
                      pixels + static_cast<size_t>(row) * static_cast<size_t>(width) + std::max(x0, x1),
                      colour);
    }
    void line(uint32_t colour, float width, float x0, float y0, float x1, float y1) override {
        PenHolder pen(colour, width);
        if (pen.pen) GdipDrawLine(g, pen.pen, x0, y0, x1, y1);
    }
    void polyline(uint32_t colour, float width, const std::vector<TimelinePoint>& points) override {
        std::vector<Gdiplus::PointF> at;
        for (const TimelinePoint& p : points)
            at.push_back(Gdiplus::PointF(p.x, p.y));
        PenHolder pen(colour, width);
        if (at.size() > 1 && pen.pen) GdipDrawLines(g, pen.pen, at.data(), static_cast<INT>(at.size()));
    }
    // The rectangle has no size, so (x, y) is an anchor: align 0 starts the text at x, 1 centres
    // it there and 2 ends it there, while y is its vertical middle.
    void write(const std::string& s, float x, float y, int align, uint32_t colour, bool title) override {
        GpFont* f = title ? titleFont : font;
        if (!f || !format) return;
        GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(align));
        GdipSetStringFormatLineAlign(format, Gdiplus::StringAlignmentCenter);
        const std::wstring wide = widen(s);
        const Gdiplus::RectF at(x, y, 0, 0);
        if (GpBrush* b = brush(colour)) GdipDrawString(g, wide.c_str(), -1, f, &at, format, b);
    }
};

} // namespace

bool writeTimelinePng(const PhaseTimeline& timeline, const PhaseReport& report, const std::string& title,
                      const std::string& path, std::string& error, std::string* keptPart) {
    CLSID png;
    if (!findPngEncoder(png)) {
        error = "GDI+ offers no PNG encoder";
        return false;
    }
    GpBitmap* bitmap = nullptr;
    // The bitmap uses this memory without copying it, so the vector must outlive the bitmap. Rows
    // are timelineWidth * 4 bytes with no padding, which is the layout fill relies on.
    std::vector<uint32_t> pixels(static_cast<size_t>(timelineWidth) * timelineHeight);
    if (GdipCreateBitmapFromScan0(timelineWidth, timelineHeight, timelineWidth * 4, PixelFormat32bppARGB,
                                  reinterpret_cast<BYTE*>(pixels.data()), &bitmap) != Gdiplus::Ok ||
        !bitmap) {
        error = "cannot make a " + std::to_string(timelineWidth) + "x" + std::to_string(timelineHeight) +
                " picture for the timeline";
        return false;
    }
    {
        // The inner block ends the canvas, and with it the graphics object, before the bitmap is
        // encoded and disposed of.
        Canvas c;
        GdipGetImageGraphicsContext(bitmap, &c.g);
        c.pixels = pixels.data();
        c.width = timelineWidth;
        c.height = timelineHeight;
        if (c.g) {
            GdipSetTextRenderingHint(c.g, Gdiplus::TextRenderingHintAntiAlias);
            GdipCreateStringFormat(0, LANG_NEUTRAL, &c.format);
            c.font = makeFont(9.0f);
            c.titleFont = makeFont(11.0f);
            GdipGraphicsClear(c.g, timelineBackground);
            drawTimeline(c, timeline, report, title);
        }
    }
    const bool written = writePngFile(bitmap, path, error, keptPart);
    GdipDisposeImage(bitmap);
    return written;
}
