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

// The description of this graph with its tick labels measured as the pass draws them.
ChartScene describeLabels(const ZRGraph2D& g, ChartConfig config, DrawingSurface& surface,
                          const LabelTools& tools) {
    const TextMeasurer measure = [&](const TextFont& font, const std::string& text) {
        if (font.role != FontRole::TickLabel) return TextExtent{};
        const WideLabel label(text.c_str(), static_cast<int>(text.size()));
        const TextSize size = ::measure(surface, tools, label);
        return TextExtent{size.w, size.h};
    };
    return buildChartScene(config, g.clientRect.right - g.clientRect.left,
                           g.clientRect.bottom - g.clientRect.top, measure);
}

// The labels of one purpose, each at its anchor with its alignment.
void drawLabelsOf(DrawingSurface& surface, LabelTools& tools, const ChartScene& scene, TextPurpose purpose) {
    for (const SceneItem& item : scene.items) {
        if (item.shape != SceneShape::Text || item.text.purpose != purpose) continue;
        const SceneText& t = item.text;
        tools.align(surface, t.align, t.lineAlign);
        const WideLabel label(t.text.c_str(), static_cast<int>(t.text.size()));
        drawAt(surface, tools, label, t.anchor.X, t.anchor.Y);
    }
}

} // namespace

void ZRGraph2D::drawTickLabels(DrawingSurface& surface, LabelAxes axes) {
    const bool xLabels = showXLabels && axes != YOnly;
    const bool yLabels = showYLabels && axes != XOnly;
    if (!style || (!xLabels && !yLabels)) return;
    LabelTools tools(surface, *style);
    // Numbers on both axes, whatever labels the x axis has of its own.
    ChartConfig config = sceneConfig();
    config.customXLabels = false;
    config.showXLabels = xLabels;
    config.showYLabels = yLabels;
    const ChartScene scene = describeLabels(*this, config, surface, tools);
    drawLabelsOf(surface, tools, scene, TextPurpose::XNumber);
    drawLabelsOf(surface, tools, scene, TextPurpose::YNumber);
}

void ZRGraph2D::drawAxisLabels(DrawingSurface& surface, LabelAxes axes) {
    if (!style || !showXLabels || axes == YOnly) return;
    LabelTools tools(surface, *style);
    ChartConfig config = sceneConfig();
    config.customXLabels = true;
    config.showYLabels = false;
    drawLabelsOf(surface, tools, describeLabels(*this, config, surface, tools), TextPurpose::XLabel);
}

void ZRGraph2D::drawPolarAxisLabels(DrawingSurface& surface, LabelAxes axes) {
    if (!style || !showXLabels || axes == YOnly) return;
    LabelTools tools(surface, *style);
    ChartConfig config = sceneConfig();
    config.polar = true;
    const ChartScene scene = describeLabels(*this, config, surface, tools);

    // The clip is this pass's own: the caller's context gets its state back at the end.
    Gdiplus::GraphicsState saved = 0;
    surface.note(GdipSaveGraphics(surface.graphics, &saved));
    surface.note(
        GdipSetClipRect(surface.graphics, static_cast<float>(plotRect.left), static_cast<float>(plotRect.top),
                        static_cast<float>(plotRect.right - plotRect.left),
                        static_cast<float>(plotRect.bottom - plotRect.top), Gdiplus::CombineModeReplace));
    drawLabelsOf(surface, tools, scene, TextPurpose::PolarLabel);
    surface.note(GdipRestoreGraphics(surface.graphics, saved));
}
