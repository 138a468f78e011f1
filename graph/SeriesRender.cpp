// Series as markers: cartesian series sorted, cut to the x range, mapped in one call and thinned;
// polar series mapped point by point. Window thread only, inside renderPlot's clip.
#include "graph/ZRGraph2D.h"

#include "graph/MarkerPixelRules.h"

#include "graph/math/MarkerCut.h"
#include "graph/math/PointSort.h"
#include "graph/math/PolarMap.h"
#include "graph/math/SeriesThinning.h"

#include <optional>

namespace {

constexpr float dotDiameter = 6.0f;

// One pen and one brush per call, recoloured for each series.
struct MarkerTools {
    PenHolder pen{0xFF000000, 1.0f};
    BrushHolder brush{0xFF000000};

    void takeLookOf(const Series& s, bool fastDrawing) {
        const Gdiplus::ARGB color = fastDrawing ? (s.color | 0xFF000000u) : s.color;
        pen.note(GdipSetPenColor(pen.pen, color));
        pen.note(GdipSetPenWidth(pen.pen, s.lineWidth));
        pen.note(GdipSetPenDashStyle(pen.pen, static_cast<Gdiplus::DashStyle>(s.dashStyle)));
        brush.note(GdipSetSolidFillColor(brush.brush, color));
    }
};

// A Dot centred on p, or a Stem from p to stemEnd; other shapes draw nothing.
void drawMarker(DrawingSurface& surface, MarkerTools& tools, int shape, FPoint p, FPoint stemEnd) {
    if (shape == Dot)
        surface.note(GdipFillEllipse(surface.graphics, tools.brush.brush, p.X - dotDiameter / 2,
                                     p.Y - dotDiameter / 2, dotDiameter, dotDiameter));
    else if (shape == Stem)
        surface.note(GdipDrawLine(surface.graphics, tools.pen.pen, p.X, p.Y, stemEnd.X, stemEnd.Y));
}

// Markers of one series. Opaque, unsmoothed, solid markers are gathered into one path per batch:
// the union of such shapes is the same picture, and each GDI+ call costs far more than the few
// pixels of one marker. Anything else is drawn marker by marker.
class MarkerBatch {
  public:
    MarkerBatch(DrawingSurface& surface, MarkerTools& tools, const Series& s, bool fastDrawing)
        : surface(surface), tools(tools), shape(s.markerShape),
          batched(fastDrawing && s.dashStyle == 0 && (shape == Dot || shape == Stem)) {}
    ~MarkerBatch() { flush(); }
    MarkerBatch(const MarkerBatch&) = delete;
    MarkerBatch& operator=(const MarkerBatch&) = delete;

    void add(FPoint p, FPoint stemEnd) {
        if (!batched) return drawMarker(surface, tools, shape, p, stemEnd);
        if (shape == Dot) {
            path.note(GdipAddPathEllipse(path.path, p.X - dotDiameter / 2, p.Y - dotDiameter / 2, dotDiameter,
                                         dotDiameter));
        } else {
            path.note(GdipStartPathFigure(path.path));
            path.note(GdipAddPathLine(path.path, p.X, p.Y, stemEnd.X, stemEnd.Y));
        }
        if (++pending == batchSize) flush();
    }

  private:
    static constexpr int batchSize = 256; // larger paths cost more to fill than they save in calls

    void flush() {
        if (pending == 0) return;
        if (shape == Dot)
            surface.note(GdipFillPath(surface.graphics, tools.brush.brush, path.path));
        else
            surface.note(GdipDrawPath(surface.graphics, tools.pen.pen, path.path));
        path.note(GdipResetPath(path.path));
        path.note(GdipSetPathFillMode(path.path, Gdiplus::FillModeWinding)); // overlaps stay filled
        pending = 0;
    }

    DrawingSurface& surface;
    MarkerTools& tools;
    const int shape;
    const bool batched;
    PathHolder path{Gdiplus::FillModeWinding};
    int pending = 0;
};

// Where a series' markers go: opaque, unsmoothed, solid one-pixel markers straight into the back
// buffer's pixels with GDI+'s own pixel rules; everything else through GDI+.
class MarkerPainter {
  public:
    MarkerPainter(ZRGraph2D& graph, DrawingSurface& surface, MarkerTools& tools, const Series& s)
        : shape(s.markerShape), target(graph.backBufferPixels), clip(graph.markerClip),
          direct(usesDirectPath(graph, s)) {
        if (!direct) {
            batch.emplace(surface, tools, s, graph.fastDrawing != 0);
            return;
        }
        // GDI+ may still hold drawing for the bitmap; it must land before the pixels are written.
        surface.note(GdipFlush(surface.graphics, Gdiplus::FlushIntentionSync));
        GdiFlush();
        const MarkerPixelRules& rules = markerPixelRules();
        stamps = &rules.stamps;
        pixel = markerPixel(s.color, shape == Dot ? rules.dotTopByte : rules.lineTopByte);
        if (shape == Stem) stems.begin(target, clip, pixel);
    }
    ~MarkerPainter() {
        if (direct && shape == Stem) stems.flush();
    }
    MarkerPainter(const MarkerPainter&) = delete;
    MarkerPainter& operator=(const MarkerPainter&) = delete;

    void add(FPoint p, FPoint stemEnd) {
        if (!direct) return batch->add(p, stemEnd);
        if (shape == Dot)
            stampDot(target, clip, *stamps, p, pixel);
        else
            stems.add(p, stemEnd);
    }

  private:
    static bool usesDirectPath(const ZRGraph2D& graph, const Series& s) {
        if (!graph.directMarkers || !graph.fastDrawing || !graph.backBufferPixels.bits) return false;
        if (s.dashStyle != 0 || s.lineWidth != 1.0f) return false;
        if (s.markerShape == Dot) return markerPixelRules().dots;
        if (s.markerShape == Stem) return markerPixelRules().lines;
        return false;
    }

    const int shape;
    PixelSurface target;
    const ClipSpans& clip;
    const bool direct;
    const DotStamps* stamps = nullptr;
    uint32_t pixel = 0;
    StemColumns stems;
    std::optional<MarkerBatch> batch;
};

// Copies the series' points into the scratch buffer, growing it when needed; returns their count.
int loadPoints(const Series& s, std::vector<FPoint>& buffer, int& capacity) {
    int n = s.pointCount;
    // The drawing copies bound what can be read, whatever pointCount says.
    if (n > static_cast<int>(s.xs.size())) n = static_cast<int>(s.xs.size());
    if (n > static_cast<int>(s.ys.size())) n = static_cast<int>(s.ys.size());
    if (n <= 0) return 0;
    if (n > capacity || static_cast<int>(buffer.size()) < n) { // grows only
        buffer.assign(static_cast<size_t>(n), FPoint{0.0f, 0.0f});
        capacity = n;
    }
    for (int i = 0; i < n; ++i)
        buffer[i] = FPoint{s.xs[i], s.ys[i]};
    return n;
}

const Series* seriesInOrder(const std::vector<Series*>& all, int index) {
    if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
    return all[index];
}

// For every series in draw order: its points in the graph's scratch buffer and the tools in its
// colours, then draw(series, point count). Series without points are passed over.
template <class Draw> void forEachSeries(ZRGraph2D& graph, MarkerTools& tools, Draw draw) {
    for (int index : graph.drawOrder) {
        const Series* s = seriesInOrder(graph.series, index);
        if (!s) continue;
        const int n = loadPoints(*s, graph.pointBuffer, graph.pointBufferCapacity);
        if (n <= 0) continue;
        tools.takeLookOf(*s, graph.fastDrawing != 0);
        draw(*s, n);
    }
}

} // namespace

// Each series' markers where the description places them: sorted, cut, mapped, thinned and cut
// to the clip for a cartesian plot, kept within the ranges and mapped for a polar one.
void ZRGraph2D::drawSceneMarkers(DrawingSurface& surface) {
    MarkerTools tools;
    ChartScene scene = describePlot();
    forEachSeries(*this, tools, [&](const Series& s, int n) {
        scene.markerShape = s.markerShape;
        scene.markerLineWidth = s.lineWidth;
        placeMarkers(scene, pointBuffer.data(), n, markerFrame);
        MarkerPainter markers(*this, surface, tools, s);
        for (int i = 0; i < markerFrame.count; ++i)
            markers.add(markerFrame.points[i], markerFrame.stemEnds[i]);
    });
}

void ZRGraph2D::drawSeriesPoints(DrawingSurface& surface, GpMatrix* dataToPixel) {
    if (series.empty() || !dataToPixel) return;
    drawSceneMarkers(surface);
}

void ZRGraph2D::drawPolarSeriesPoints(DrawingSurface& surface) {
    if (series.empty()) return;
    drawSceneMarkers(surface);
}
