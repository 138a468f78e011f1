#include "graph/Caption.h"

#include <cstring>

#include "graph/GraphFont.h"
#include "graph/math/CaptionAnchor.h"
#include "graph/math/TextCut.h"

namespace {

constexpr int maxCaptionChars = 255;

// Converts up to maxCaptionChars ANSI characters into the zeroed 256-character buffer wide.
void toWide(const char* ansi, int length, wchar_t* wide) {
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

void Caption::drawCaption(HDC dc) const {
    if (textLength == 0 || !region || !region->region) return;

    DrawingSurface surface(dc);
    if (!surface.graphics) return;
    HRGN band = nullptr;
    region->note(GdipGetRegionHRgn(region->region, surface.graphics, &band));
    RECT box = {0, 0, 0, 0};
    if (band) GetRgnBox(band, &box);
    GpStringFormat* format = nullptr;
    surface.note(GdipCreateStringFormat(0, LANG_NEUTRAL, &format));
    if (format) surface.note(GdipSetStringFormatAlign(format, Gdiplus::StringAlignmentCenter));

    GpFont* font = nullptr;
    if (box.right > box.left && box.bottom > box.top)
        font = createGraphFont(fontName, static_cast<float>(fontSize));
    if (font && format) {
        const Gdiplus::RectF origin(0, 0, 0, 0);
        Gdiplus::RectF measured(0, 0, 0, 0);
        surface.note(GdipMeasureString(surface.graphics, wideText, -1, font, &origin, format, &measured,
                                       nullptr, nullptr));
        const FPoint anchor = captionAnchor(IRect{box.left, box.top, box.right, box.bottom}, measured.Width,
                                            measured.Height, vertical != 0);

        BrushHolder brush(textColor);
        surface.note(GdipSetTextRenderingHint(surface.graphics, Gdiplus::TextRenderingHintAntiAlias));
        surface.note(
            GdipTranslateWorldTransform(surface.graphics, anchor.X, anchor.Y, Gdiplus::MatrixOrderPrepend));
        if (vertical)
            surface.note(GdipRotateWorldTransform(surface.graphics, -90.0f, Gdiplus::MatrixOrderPrepend));
        surface.note(GdipDrawString(surface.graphics, wideText, -1, font, &origin, format, brush.brush));
    }

    if (font) GdipDeleteFont(font);
    if (format) GdipDeleteStringFormat(format);
    if (band) DeleteObject(band);
}
