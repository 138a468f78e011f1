/*
 * Turns lines of text into a strip of picture rows. captionStrip fixes the height from the line
 * count and hands back a painter, which does its drawing later, when it is called with a device
 * context and a rectangle. The painter carries its own copy of the lines, so the caller's vector
 * may be gone by then. Each paint creates the GDI+ objects it needs and deletes them before
 * returning, so paints share no state beyond the constants.
 */
#include "scopehost/app/CaptionStrip.h"

#include "graph/GdiPlus.h"
#include "graph/GraphFont.h"
#include "scopehost/hostlib/HostPaths.h"

namespace {

// captionBackground holds red, green and blue alone; the OR adds an opaque alpha byte, giving
// 0xFF1C1C1C.
const Gdiplus::ARGB background = 0xFF000000u | captionBackground, rule = 0xFF3A3A3A;
const Gdiplus::ARGB firstText = 0xFFE0E0E0, moreText = 0xFFA0A0A0;
const float marginColumns = 8.0f;

void paintCaption(HDC dc, const RECT& strip, const std::vector<std::string>& lines) {
    GpGraphics* g = nullptr;
    if (GdipCreateFromHDC(dc, &g) != Gdiplus::Ok || !g) return;
    GdipSetClipRectI(g, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top,
                     Gdiplus::CombineModeReplace);
    {
        BrushHolder fill(background), line(rule);
        const float width = static_cast<float>(strip.right - strip.left);
        if (fill.brush)
            GdipFillRectangle(g, fill.brush, static_cast<float>(strip.left), static_cast<float>(strip.top),
                              width, static_cast<float>(strip.bottom - strip.top));
        if (line.brush)
            GdipFillRectangle(g, line.brush, static_cast<float>(strip.left), static_cast<float>(strip.top),
                              width, 1.0f);
    }
    GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAlias);
    GpStringFormat* format = nullptr;
    GdipCreateStringFormat(Gdiplus::StringFormatFlagsNoWrap, LANG_NEUTRAL, &format);
    GpFont* font = createGraphFont(L"Arial", 9.0f);
    if (format && font) {
        GdipSetStringFormatLineAlign(format, Gdiplus::StringAlignmentCenter);
        for (size_t i = 0; i < lines.size(); ++i) {
            // A long name keeps its end, the file's own name, and loses folders at its start.
            GdipSetStringFormatTrimming(format, i == 0 ? Gdiplus::StringTrimmingEllipsisPath
                                                       : Gdiplus::StringTrimmingEllipsisCharacter);
            BrushHolder brush(i == 0 ? firstText : moreText);
            const std::wstring text = widen(lines[i]);
            const Gdiplus::RectF at(
                static_cast<float>(strip.left) + marginColumns,
                static_cast<float>(strip.top + captionMarginRows / 2 + static_cast<int>(i) * captionLineRows),
                static_cast<float>(strip.right - strip.left) - 2 * marginColumns,
                static_cast<float>(captionLineRows));
            if (brush.brush) GdipDrawString(g, text.c_str(), -1, font, &at, format, brush.brush);
        }
    }
    if (font) GdipDeleteFont(font);
    if (format) GdipDeleteStringFormat(format);
    // Waits until the drawing has reached the device context, so the caller can use the pixels as
    // soon as this returns.
    GdipFlush(g, Gdiplus::FlushIntentionSync);
    GdipDeleteGraphics(g);
}

} // namespace

PictureStrip captionStrip(const std::vector<std::string>& lines) {
    PictureStrip strip;
    if (lines.empty()) return strip;
    // Two lines take 2 * 18 + 6 = 42 rows.
    strip.rows = static_cast<int>(lines.size()) * captionLineRows + captionMarginRows;
    strip.paint = [lines](HDC dc, const RECT& area) { paintCaption(dc, area, lines); };
    return strip;
}
