// Tick labels around the plot: numbers below and left of a cartesian plot, the custom list below
// it or just outside a polar ring. Window thread (redraw), after the plot render of the same pass.
#include "graph/ZRGraph2D.h"

#include <algorithm>
#include <cstring>

#include "graph/GraphFont.h"
#include "graph/math/LabelPlacement.h"
#include "graph/math/NumberFormat.h"

namespace {

constexpr int maxLabelChars = 255;

// Brush, font and string format of one pass; released at its end, nothing is kept.
struct LabelTools {
    BrushHolder brush;
    GpFont* font = nullptr;
    Gdiplus::GpStringFormat* format = nullptr;

    LabelTools(DrawingSurface& surface, const GraphStyle& style) : brush(style.tickColor) {
        surface.note(GdipSetTextRenderingHint(surface.graphics, Gdiplus::TextRenderingHintAntiAlias));
        GpStatus named = Gdiplus::Ok;
        font = createGraphFont(style.tickFontName, static_cast<float>(style.tickFontSize), &named);
        surface.note(named);
        surface.note(GdipCreateStringFormat(0, LANG_NEUTRAL, &format));
    }
    ~LabelTools() {
        if (format) GdipDeleteStringFormat(format);
        if (font) GdipDeleteFont(font);
    }
    LabelTools(const LabelTools&) = delete;
    LabelTools& operator=(const LabelTools&) = delete;

    void align(DrawingSurface& surface, int alignment, int lineAlignment) {
        surface.note(GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(alignment)));
        surface.note(
            GdipSetStringFormatLineAlign(format, static_cast<Gdiplus::StringAlignment>(lineAlignment)));
    }
};

// A label's text in UTF-16, from the system code page.
struct WideLabel {
    wchar_t text[maxLabelChars + 1] = {0};
    int length = 0;

    WideLabel(const char* ansi, int ansiLength) {
        if (ansiLength > maxLabelChars) ansiLength = maxLabelChars;
        // The converted count, not the ANSI one: a multi-byte code page gives fewer characters.
        if (ansiLength > 0) length = MultiByteToWideChar(CP_ACP, 0, ansi, ansiLength, text, maxLabelChars);
    }
};

struct TextSize {
    float w = 0, h = 0;
};

TextSize measure(DrawingSurface& surface, const LabelTools& tools, const WideLabel& label) {
    const Gdiplus::RectF origin(0, 0, 0, 0);
    Gdiplus::RectF box(0, 0, 0, 0);
    INT fitted = 0, lines = 0;
    surface.note(GdipMeasureString(surface.graphics, label.text, label.length, tools.font, &origin,
                                   tools.format, &box, &fitted, &lines));
    return TextSize{box.Width, box.Height};
}

// A zero-size layout rectangle at the anchor: the format's alignments choose the side.
void drawAt(DrawingSurface& surface, const LabelTools& tools, const WideLabel& label, float x, float y) {
    const Gdiplus::RectF anchor(x, y, 0, 0);
    surface.note(GdipDrawString(surface.graphics, label.text, label.length, tools.font, &anchor, tools.format,
                                tools.brush.brush));
}

// Bounding box of a band region, as GDI sees it.
IRect regionBox(GraphRegion& band, DrawingSurface& surface) {
    RECT box = {0, 0, 0, 0};
    HRGN handle = nullptr;
    if (band.region) band.note(GdipGetRegionHRgn(band.region, surface.graphics, &handle));
    if (handle) {
        GetRgnBox(handle, &box);
        DeleteObject(handle);
    }
    return IRect{box.left, box.top, box.right, box.bottom};
}

bool inWindow(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

int labelLength(const AxisLabel& label) {
    return static_cast<int>(strnlen(label.text, maxLabelChars));
}

} // namespace

void ZRGraph2D::drawTickLabels(DrawingSurface& surface, LabelAxes axes) {
    const bool xLabels = showXLabels && axes != YOnly;
    const bool yLabels = showYLabels && axes != XOnly;
    if (!style || (!xLabels && !yLabels)) return;
    LabelTools tools(surface, *style);
    char text[256];

    if (xLabels) {
        const IRect band = regionBox(regions[BottomAxisRegion], surface);
        const float y = static_cast<float>(band.top + labelGap(style->tickFontSize));
        tools.align(surface, AlignCenter, AlignNear);
        int lastRight = 0; // so a label reaching pixel 0 is never drawn
        const int count = std::min<int>(xTickList.tickCount, static_cast<int>(xTickList.tickPoints.size()));
        for (int i = 0; i < count; ++i) {
            const double v = xTickList.ticks[i];
            if (!inWindow(v, xLabelWindowMin, xLabelWindowMax)) continue;
            const WideLabel label(text, formatNumber(style->xNumberFormat, style->xDecimals, text, v));
            const TextSize size = measure(surface, tools, label);
            const float x = xTickList.tickPoints[i].X;
            if (xLabelFits(x, size.w, lastRight)) drawAt(surface, tools, label, x, y);
        }
    }

    if (yLabels) {
        const IRect band = regionBox(regions[LeftAxisRegion], surface);
        const float x = static_cast<float>(band.right - 2);
        tools.align(surface, AlignFar, AlignNear);
        const int count = std::min<int>(yTickList.tickCount, static_cast<int>(yTickList.tickPoints.size()));
        for (int i = 0; i < count; ++i) {
            const double v = yTickList.ticks[i];
            if (!inWindow(v, yLabelWindowMin, yLabelWindowMax)) continue;
            const WideLabel label(text, formatNumber(style->yNumberFormat, style->yDecimals, text, v));
            const TextSize size = measure(surface, tools, label);
            drawAt(surface, tools, label, x, yTickList.tickPoints[i].Y - size.h / 2);
        }
    }
}

void ZRGraph2D::drawAxisLabels(DrawingSurface& surface, LabelAxes axes) {
    if (!style || !showXLabels || axes == YOnly) return;
    LabelTools tools(surface, *style);
    const IRect band = regionBox(regions[BottomAxisRegion], surface);
    const float y = static_cast<float>(band.top + labelGap(style->tickFontSize));
    tools.align(surface, AlignCenter, AlignNear);
    for (const AxisLabel* node = xLabelsHead; node; node = node->next) {
        if (!inWindow(node->value, xLabelWindowMin, xLabelWindowMax)) continue;
        const WideLabel label(node->text, labelLength(*node));
        drawAt(surface, tools, label, customLabelAnchorX(plotRect, node->value, xMin, xMax), y);
    }
}

void ZRGraph2D::drawPolarAxisLabels(DrawingSurface& surface, LabelAxes axes) {
    if (!style || !showXLabels || axes == YOnly) return;
    LabelTools tools(surface, *style);

    // The clip is this pass's own: the caller's context gets its state back at the end.
    Gdiplus::GraphicsState saved = 0;
    surface.note(GdipSaveGraphics(surface.graphics, &saved));
    surface.note(
        GdipSetClipRect(surface.graphics, static_cast<float>(plotRect.left), static_cast<float>(plotRect.top),
                        static_cast<float>(plotRect.right - plotRect.left),
                        static_cast<float>(plotRect.bottom - plotRect.top), Gdiplus::CombineModeReplace));

    const PolarGeometry g = polarGeometry();
    const int gap = labelGap(style->tickFontSize);
    for (const AxisLabel* node = xLabelsHead; node; node = node->next) {
        if (!inWindow(node->value, xLabelWindowMin, xLabelWindowMax)) continue;
        const FPoint anchor = polarLabelAnchor(g, plotRect, node->value, gap);
        int align = AlignCenter, lineAlign = AlignCenter;
        polarLabelAlignment(anchor, g.cx, g.cy, align, lineAlign);
        tools.align(surface, align, lineAlign);
        const WideLabel label(node->text, labelLength(*node));
        drawAt(surface, tools, label, anchor.X, anchor.Y);
    }

    surface.note(GdipRestoreGraphics(surface.graphics, saved));
}
