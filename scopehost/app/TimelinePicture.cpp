#include "scopehost/app/TimelinePicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph/GdiPlus.h"
#include "graph/GraphFont.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"
#include "scopehost/hostlib/Snapshot.h"
#include "scopehost/report/PhaseReportText.h"

namespace {

// Rows of the picture, top to bottom.
const int plotLeft = timelinePlotLeft;
const int titleTop = 8;
const int bandTop = timelineBandTop, bandHeight = timelineBandHeight;
// The foot of the band that shows each column's lowest correlation.
const int lowestHeight = timelineBandHeight / 4;
const int widthTop = 196, widthHeight = 56;
const int balanceTop = 268, balanceHeight = 56;
const int axisTop = 332;
const int passageMarkTop = 30, passageMarkHeight = 6;
const double widthScale = 2.0;    // the width strip's top
const double balanceScaleDb = 12; // the balance strip's top and bottom

const Gdiplus::ARGB background = 0xFF1C1C1C, text = 0xFFE0E0E0, dimText = 0xFFA0A0A0, grid = 0xFF3A3A3A;
const Gdiplus::ARGB silenceFill = 0xFF4A4A4A, curve = 0xFF101010, widthFill = 0xFF4A90D0;
const Gdiplus::ARGB balanceFill = 0xFFC08AE0, passageMark = 0xFFE03020, passageShade = 0x40FF2010;

int plotWidth() {
    return timelinePlotWidth();
}

Gdiplus::ARGB argb(Rgb c) {
    return 0xFF000000u | (static_cast<Gdiplus::ARGB>(c.r) << 16) | (static_cast<Gdiplus::ARGB>(c.g) << 8) |
           c.b;
}

// The charts' own fallback: Arial, the generic sans-serif, then any installed face.
GpFont* makeFont(float points) {
    return createGraphFont(L"Arial", points);
}

struct Canvas {
    GpGraphics* g = nullptr;
    GpFont* font = nullptr;
    GpFont* titleFont = nullptr;
    GpStringFormat* format = nullptr;
    ~Canvas() {
        if (format) GdipDeleteStringFormat(format);
        if (titleFont) GdipDeleteFont(titleFont);
        if (font) GdipDeleteFont(font);
        if (g) GdipDeleteGraphics(g);
    }

    void fill(Gdiplus::ARGB colour, float x, float y, float w, float h) {
        BrushHolder brush(colour);
        if (brush.brush) GdipFillRectangle(g, brush.brush, x, y, w, h);
    }
    void line(Gdiplus::ARGB colour, float width, float x0, float y0, float x1, float y1) {
        PenHolder pen(colour, width);
        if (pen.pen) GdipDrawLine(g, pen.pen, x0, y0, x1, y1);
    }
    // Text anchored at (x, y): align 0 left, 1 centre, 2 right; vertically centred on y.
    void write(const std::string& s, float x, float y, int align, Gdiplus::ARGB colour, GpFont* f = nullptr) {
        f = f ? f : font;
        if (!f || !format) return;
        GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(align));
        GdipSetStringFormatLineAlign(format, Gdiplus::StringAlignmentCenter);
        BrushHolder brush(colour);
        const std::wstring wide = widen(s);
        const Gdiplus::RectF at(x, y, 0, 0);
        if (brush.brush) GdipDrawString(g, wide.c_str(), -1, f, &at, format, brush.brush);
    }
};

// The x pixels of column i of n.
void columnSpan(int i, int n, float& x0, float& x1) {
    const double w = plotWidth();
    x0 = static_cast<float>(plotLeft + std::floor(i * w / n));
    x1 = static_cast<float>(plotLeft + std::floor((i + 1) * w / n));
}

float timeX(const PhaseTimeline& t, double seconds) {
    return static_cast<float>(plotLeft + t.position(seconds) * plotWidth());
}

void drawCorrelation(Canvas& c, const PhaseTimeline& t) {
    const int n = t.columns();
    std::vector<Gdiplus::PointF> points;
    auto yOf = [](double r) { return static_cast<float>(bandTop + (1 - r) / 2 * bandHeight); };
    PenHolder pen(curve, 2.0f);
    auto flush = [&] {
        if (points.size() > 1 && pen.pen)
            GdipDrawLines(c.g, pen.pen, points.data(), static_cast<INT>(points.size()));
        points.clear();
    };
    for (int i = 0; i < n; ++i) {
        float x0, x1;
        columnSpan(i, n, x0, x1);
        const TimelineColumn& column = t.column(i);
        const PhaseMeasures m = measurePhase(column.sums);
        c.fill(m.hasCorrelation ? argb(correlationColour(m.correlation)) : silenceFill, x0, bandTop, x1 - x0,
               bandHeight - lowestHeight);
        // The band's foot: the lowest window of the column, so that a short passage stays red.
        c.fill(column.hasLowest ? argb(correlationColour(column.lowestCorrelation)) : silenceFill, x0,
               bandTop + bandHeight - lowestHeight, x1 - x0, lowestHeight);
        if (m.hasCorrelation)
            points.push_back(Gdiplus::PointF((x0 + x1) / 2, yOf(m.correlation)));
        else
            flush(); // silence breaks the curve
    }
    flush();
    const float right = static_cast<float>(plotLeft + plotWidth());
    c.line(0x80FFFFFF, 1.0f, plotLeft, yOf(0), right, yOf(0));
    // A gap, so that the foot reads as a strip of its own where it has the band's colour.
    const float foot = static_cast<float>(bandTop + bandHeight - lowestHeight);
    c.line(background, 5.0f, plotLeft, foot, right, foot);
    c.write("correlation", 8, bandTop + bandHeight / 2.0f, 0, text);
    c.write("lowest", 8, foot + lowestHeight / 2.0f, 0, dimText);
    c.write("+1", plotLeft - 6.0f, yOf(1) + 6, 2, dimText);
    c.write("0", plotLeft - 6.0f, yOf(0), 2, dimText);
    c.write("-1", plotLeft - 6.0f, yOf(-1) - 6, 2, dimText);
}

void drawWidthAndBalance(Canvas& c, const PhaseTimeline& t) {
    const int n = t.columns();
    const float balanceMid = balanceTop + balanceHeight / 2.0f;
    c.fill(0xFF262626, plotLeft, widthTop, static_cast<float>(plotWidth()), widthHeight);
    c.fill(0xFF262626, plotLeft, balanceTop, static_cast<float>(plotWidth()), balanceHeight);
    for (int i = 0; i < n; ++i) {
        float x0, x1;
        columnSpan(i, n, x0, x1);
        const PhaseMeasures m = measurePhase(t.column(i).sums);
        if (!m.hasLevels) continue;
        const float w = static_cast<float>(std::min(m.width, widthScale) / widthScale * widthHeight);
        c.fill(widthFill, x0, widthTop + widthHeight - w, x1 - x0, w);
        const double b = std::max(-balanceScaleDb, std::min(balanceScaleDb, m.balanceDb));
        const float h = static_cast<float>(std::fabs(b) / balanceScaleDb * balanceHeight / 2);
        if (h > 0) c.fill(balanceFill, x0, b > 0 ? balanceMid - h : balanceMid, x1 - x0, h);
    }
    const float right = static_cast<float>(plotLeft + plotWidth());
    c.line(grid, 1.0f, plotLeft, widthTop + widthHeight / 2.0f, right, widthTop + widthHeight / 2.0f);
    c.line(0xFF707070, 1.0f, plotLeft, balanceMid, right, balanceMid);
    c.write("width", 8, widthTop + widthHeight / 2.0f, 0, text);
    c.write("2", plotLeft - 6.0f, widthTop + 6.0f, 2, dimText);
    c.write("1", plotLeft - 6.0f, widthTop + widthHeight / 2.0f, 2, dimText);
    c.write("0", plotLeft - 6.0f, widthTop + widthHeight - 6.0f, 2, dimText);
    c.write("balance", 8, balanceMid, 0, text);
    c.write("L 12 dB", plotLeft - 6.0f, balanceTop + 6.0f, 2, dimText);
    c.write("R 12 dB", plotLeft - 6.0f, balanceTop + balanceHeight - 6.0f, 2, dimText);
}

void drawPassages(Canvas& c, const PhaseTimeline& t, const std::vector<PhasePassage>& passages) {
    for (const PhasePassage& p : passages) {
        const float x0 = timeX(t, p.startSeconds);
        const float w = std::max(3.0f, timeX(t, p.endSeconds) - x0); // a short one in a long file still shows
        c.fill(passageMark, x0, passageMarkTop, w, passageMarkHeight);
        c.fill(passageShade, x0, bandTop, w, balanceTop + balanceHeight - bandTop);
    }
}

void drawTimeAxis(Canvas& c, const PhaseTimeline& t) {
    const double step = timeTickStep(t.totalSeconds(), 16);
    const int decimals = step < 1 ? 1 : 0;
    const float bottom = balanceTop + balanceHeight;
    for (int k = 0;; ++k) {
        const double s = k * step;
        if (s > t.totalSeconds() + 1e-9) break;
        const float x = timeX(t, s);
        c.line(0x30FFFFFF, 1.0f, x, bandTop, x, bottom);
        c.line(dimText, 1.0f, x, bottom, x, bottom + 6);
        // The first and a last one at the very end stay inside the picture.
        const int align = k == 0 ? 0 : x > timelinePlotRight - 30 ? 2 : 1;
        c.write(clockText(s, decimals), x, axisTop + 12.0f, align, dimText);
    }
    c.write(t.totalSeconds() >= 3600 ? "time (h:min:s)" : "time (min:s)", plotLeft + plotWidth() / 2.0f,
            axisTop + 40.0f, 1, dimText);
}

void drawLegend(Canvas& c) {
    // The colour scale, right-aligned under the axis label row.
    const float w = 240, h = 10, x = static_cast<float>(timelinePlotRight) - w, y = axisTop + 56.0f;
    for (int i = 0; i < static_cast<int>(w); ++i)
        c.fill(argb(correlationColour(1 - 2.0 * i / (w - 1))), x + i, y, 1, h);
    c.write("+1", x - 6, y + h / 2, 2, dimText);
    c.write("-1", x + w + 4, y + h / 2, 0, dimText);
    c.fill(passageMark, plotLeft, y + 2, 24, passageMarkHeight);
    c.write("passage below the threshold", plotLeft + 30.0f, y + h / 2, 0, dimText);
    c.write("band: each column's windows pooled; its foot (lowest): the column's lowest window",
            plotLeft + 230.0f, y + h / 2, 0, dimText);
}

} // namespace

bool writeTimelinePng(const PhaseTimeline& timeline, const PhaseReport& report, const std::string& title,
                      const std::string& path, std::string& error, std::string* keptPart) {
    CLSID png;
    if (!findPngEncoder(png)) {
        error = "GDI+ offers no PNG encoder";
        return false;
    }
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromScan0(timelineWidth, timelineHeight, 0, PixelFormat32bppARGB, nullptr, &bitmap) !=
            Gdiplus::Ok ||
        !bitmap) {
        error = "cannot make a " + std::to_string(timelineWidth) + "x" + std::to_string(timelineHeight) +
                " picture for the timeline";
        return false;
    }
    {
        Canvas c;
        GdipGetImageGraphicsContext(bitmap, &c.g);
        if (c.g) {
            GdipSetTextRenderingHint(c.g, Gdiplus::TextRenderingHintAntiAlias);
            GdipCreateStringFormat(0, LANG_NEUTRAL, &c.format);
            c.font = makeFont(9.0f);
            c.titleFont = makeFont(11.0f);
            GdipGraphicsClear(c.g, background);
            drawCorrelation(c, timeline);
            drawWidthAndBalance(c, timeline);
            drawPassages(c, timeline, report.passages());
            drawTimeAxis(c, timeline);
            drawLegend(c);
            c.write(title, plotLeft, titleTop + 8.0f, 0, text, c.titleFont);
        }
    }
    const bool written = writePngFile(bitmap, path, error, keptPart);
    GdipDisposeImage(bitmap);
    return written;
}
