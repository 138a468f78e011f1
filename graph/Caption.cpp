/*
 * Holds a caption's text in ANSI and wide form and measures or draws it with GDI+. setText
 * refreshes both forms and the length together, so measure and drawText can test textLength and
 * hand wideText to GDI+. Each of these two calls builds its own graphics object, font and string
 * format and frees them on return.
 */
#include "graph/Caption.h"

#include <cstring>

#include "graph/GraphFont.h"
#include "graph/math/TextCut.h"

namespace {

constexpr int maxCaptionChars = 255;

// Converts up to maxCaptionChars ANSI characters into the zeroed 256-character buffer wide.
void toWide(const char* ansi, int length, wchar_t* wide) {
    // The conversion gets an explicit length and so writes no terminator. Zeroing first and
    // writing at most 255 characters keeps the last element zero, which the GDI+ calls with length
    // -1 rely on.
    std::memset(wide, 0, 256 * sizeof(wchar_t));
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, ansi, length, wide, maxCaptionChars);
}

} // namespace

Caption::Caption(GraphRegion* bandRegion, const char* fontFamily, int size, uint32_t color, int isVertical)
    : vertical(isVertical), fontSize(size), textColor(color), region(bandRegion) {
    char family[256];
    toWide(family, copyCut(family, fontFamily, maxCaptionChars), fontName);
}

void Caption::setText(const char* newText) {
    textLength = copyCut(text, newText, maxCaptionChars);
    toWide(text, textLength, wideText);
}

namespace {

// The caption's font and a centring string format for one call; released with it.
struct CaptionTools {
    GpStringFormat* format = nullptr;
    GpFont* font = nullptr;
    // Failures of the format are noted on surface, while a failed font shows only as a null
    // pointer, so callers test both before use.
    CaptionTools(DrawingSurface& surface, const Caption& c) {
        surface.note(GdipCreateStringFormat(0, LANG_NEUTRAL, &format));
        if (format) surface.note(GdipSetStringFormatAlign(format, Gdiplus::StringAlignmentCenter));
        font = createGraphFont(c.fontName, static_cast<float>(c.fontSize));
    }
    ~CaptionTools() {
        if (font) GdipDeleteFont(font);
        if (format) GdipDeleteStringFormat(format);
    }
    CaptionTools(const CaptionTools&) = delete;
    CaptionTools& operator=(const CaptionTools&) = delete;
};

} // namespace

TextExtent Caption::measure(HDC dc) const {
    DrawingSurface surface(dc);
    if (!surface.graphics || textLength == 0) return TextExtent{};
    CaptionTools tools(surface, *this);
    if (!tools.font || !tools.format) return TextExtent{};
    // A layout rectangle of zero size sets no wrapping width, and centring then works around its x
    // of 0.
    const Gdiplus::RectF origin(0, 0, 0, 0);
    Gdiplus::RectF measured(0, 0, 0, 0);
    surface.note(GdipMeasureString(surface.graphics, wideText, -1, tools.font, &origin, tools.format,
                                   &measured, nullptr, nullptr));
    return TextExtent{measured.Width, measured.Height};
}

void Caption::drawText(HDC dc, const SceneText& placed) const {
    if (textLength == 0) return;
    DrawingSurface surface(dc);
    if (!surface.graphics) return;
    CaptionTools tools(surface, *this);
    if (!tools.font || !tools.format) return;
    const Gdiplus::RectF origin(0, 0, 0, 0);
    BrushHolder brush(textColor);
    surface.note(GdipSetTextRenderingHint(surface.graphics, Gdiplus::TextRenderingHintAntiAlias));
    // Both transforms are prepended, so a point is rotated about the origin first and moved to the
    // anchor last. With the anchor at (100, 50) and -90 degrees, text point (10, 0) becomes (0,
    // -10) and lands at (100, 40), so the text runs upwards.
    surface.note(GdipTranslateWorldTransform(surface.graphics, placed.anchor.X, placed.anchor.Y,
                                             Gdiplus::MatrixOrderPrepend));
    if (placed.rotationDeg != 0)
        surface.note(
            GdipRotateWorldTransform(surface.graphics, placed.rotationDeg, Gdiplus::MatrixOrderPrepend));
    surface.note(
        GdipDrawString(surface.graphics, wideText, -1, tools.font, &origin, tools.format, brush.brush));
}
