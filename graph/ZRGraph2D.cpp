// Construction and destruction of a graph, the module-wide state all graphs share, and the public
// operations the owner calls. Window thread only: no locks.
#include "graph/ZRGraph2D.h"

#include <algorithm>
#include <cmath>

#include "graph/Caption.h"
#include "graph/GraphWindow.h"
#include "graph/math/Angles.h"
#include "graph/math/SeriesValues.h"
#include "graph/math/TextCut.h"

namespace {

// Touched only by construction and destruction, on the window thread.
struct ModuleGraphs {
    HINSTANCE instance = nullptr; // the last one given to a constructor
    // Counts graphs whose window class registered; a graph that failed there never joins and never
    // leaves the count.
    int graphCount = 0;
    ULONG_PTR gdiplusToken = 0;
    bool gdiplusRunning = false;
    int gdiplusStartups = 0;
    int gdiplusShutdowns = 0;
};
ModuleGraphs moduleGraphs;

// The count rises before the test, so just the step from 0 to 1 starts GDI+; a second graph takes
// it from 1 to 2 and shares the running token. A failed start leaves gdiplusRunning false, which
// makes stopGraphModule skip the shutdown.
void startGraphModule() {
    if (++moduleGraphs.graphCount != 1) return;
    Gdiplus::GdiplusStartupInput input; // version 1, no debug callback, nothing suppressed
    moduleGraphs.gdiplusRunning =
        Gdiplus::GdiplusStartup(&moduleGraphs.gdiplusToken, &input, nullptr) == Gdiplus::Ok;
    if (moduleGraphs.gdiplusRunning) ++moduleGraphs.gdiplusStartups;
}

// Mirrors startGraphModule: the step from 1 to 0 ends GDI+ and drops the window class, and a graph
// created afterwards starts both again. Windows refuses to unregister a class that still has
// windows, so a graph must destroy its window before it gives up its count.
void stopGraphModule() {
    if (--moduleGraphs.graphCount != 0) return;
    if (moduleGraphs.gdiplusRunning) {
        Gdiplus::GdiplusShutdown(moduleGraphs.gdiplusToken);
        moduleGraphs.gdiplusRunning = false;
        ++moduleGraphs.gdiplusShutdowns;
    }
    unregisterGraphWindowClass(moduleGraphs.instance);
}

constexpr int captionTitleSlot = 1, captionXSlot = 2, captionYSlot = 4;

// A GDI handle of region for invalidation; null when the region is infinite or the call fails.
HRGN regionHandle(GraphRegion& region, GpGraphics* graphics) {
    // The caller owns the returned handle and has to free it with DeleteObject, as redraw does.
    HRGN handle = nullptr;
    if (region.region && graphics) region.note(GdipGetRegionHRgn(region.region, graphics, &handle));
    return handle;
}

void fillRegion(DrawingSurface& surface, GraphRegion& region, uint32_t color) {
    if (!surface.graphics || !region.region) return;
    BrushHolder brush(color);
    surface.note(GdipFillRegion(surface.graphics, brush.brush, region.region));
}

// These bands are repainted on each redraw, the outer ones by drawMargins. The handle array and
// its loops in redraw assume exactly four entries here.
constexpr LayoutRegion innerBands[] = {TopAxisRegion, BottomAxisRegion, LeftAxisRegion, RightAxisRegion};
constexpr LayoutRegion outerBands[] = {TopMarginRegion, BottomMarginRegion, LeftMarginRegion,
                                       RightMarginRegion};

// The description's fills of the bands among which, each on the graph's own region of that band.
template <size_t N>
void fillBands(DrawingSurface& surface, const ChartScene& scene, const LayoutRegion (&which)[N],
               GraphRegion* regions) {
    // The band is range-checked before it indexes regions. A fill for the plot region passes that
    // check but is in neither list, so it is skipped here.
    for (const SceneItem& item : scene.items)
        if (item.shape == SceneShape::FillPolygon && item.band >= 0 && item.band < LayoutRegionCount &&
            std::find(which, which + N, item.band) != which + N)
            fillRegion(surface, regions[item.band], item.color);
}

} // namespace

GraphModuleState graphModuleState() {
    return GraphModuleState{moduleGraphs.graphCount, moduleGraphs.gdiplusStartups,
                            moduleGraphs.gdiplusShutdowns, moduleGraphs.gdiplusToken};
}

ZRGraph2D::ZRGraph2D(HINSTANCE instance, const char* graphName, HWND parent, int width, int height)
    : parentHwnd(parent), windowWidth(width), windowHeight(height) {
    copyCut(name, graphName, 254);
    // Stored before create(), which reads it to register the class and make the window.
    moduleGraphs.instance = instance;
    // Because this runs inside the constructor, virtual handlers reached during window creation
    // resolve to ZRGraph2D's own versions, not to overrides in a derived class.
    create();
}

void ZRGraph2D::create() {
    // The style comes first: the captions below take their fonts and colours from it, and the
    // label passes return at once while it is null.
    style = new GraphStyle();

    // Steps 2-5: the class, the count that keeps GDI+ running, the window.
    if (registerGraphWindowClass(moduleGraphs.instance)) {
        // Remembers that this graph joined the count, so the destructor leaves it exactly once,
        // and not at all if registration failed.
        counted = true;
        // GDI+ has to be running before the layout, captions and drawing further down make their
        // GDI+ calls.
        startGraphModule();
        CreateWindowExA(0, graphWindowClassName, nullptr,
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, windowWidth,
                        windowHeight, parentHwnd, nullptr, moduleGraphs.instance, this);
        // onCreate has stored the handle; a failed creation leaves it null.
        if (hwnd) {
            ShowWindow(hwnd, SW_SHOW);
            UpdateWindow(hwnd);
            GetClientRect(hwnd, &clientRect);
        }
    }

    resizedDuringSizeMove = 0;
    // Runs even without a window; clientRect then still holds its initial zeros.
    computeLayout();

    // Each caption keeps a pointer into the regions array, which is a member and so stays at the
    // same address for the graph's whole life.
    titleCaption = new Caption(&regions[TopMarginRegion], style->titleFontName, style->titleFontSize,
                               style->titleColor, 0);
    xCaption = new Caption(&regions[BottomMarginRegion], style->captionFontName, style->captionFontSize,
                           style->xCaptionColor, 0);
    yCaption = new Caption(&regions[LeftMarginRegion], style->captionFontName, style->captionFontSize,
                           style->yCaptionColor, 1);

    drawMargins();
    // Nothing is presented here, since the whole window is invalidated just below, margins
    // included.
    redraw(false);
    if (hwnd) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
}

ZRGraph2D::~ZRGraph2D() {
    removeAllSeries();
    delete style;
    style = nullptr;
    if (hwnd) {
        // Detached first: messages sent while the window goes get default processing only.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
        hwnd = nullptr;
    }
    releaseSurfaces();
    // GDI+ regions, like the captions after them, must go before stopGraphModule, which may shut
    // GDI+ down.
    for (GraphRegion& r : regions) {
        if (r.region) GdipDeleteRegion(r.region);
        r.region = nullptr;
    }
    delete titleCaption;
    delete xCaption;
    delete yCaption;
    drawOrder.clear();
    drawOrderKeys.clear();
    xTickList = TickList();
    yTickList = TickList();
    pointBuffer.clear();
    pointBufferCapacity = 0;
    while (xLabelsHead) {
        // The link is read before the delete, as the node is gone afterwards.
        AxisLabel* next = xLabelsHead->next;
        delete xLabelsHead;
        xLabelsHead = next;
    }
    xLabelsTail = nullptr;
    // Last of the releases: for the last graph this ends GDI+, after which no GDI+ object may be
    // freed.
    if (counted) stopGraphModule();
    counted = false;
}

// New margins move each band, so the outer bands are repainted as well as the inner ones and the
// plot. The result stays off screen until something presents it.
void ZRGraph2D::setCompactMargins() {
    bands.topMargin = 40;
    bands.bottomMargin = 20;
    bands.leftMargin = 35;
    bands.rightMargin = 35;
    computeLayout();
    drawMargins();
    redraw(false);
}

// Recomputes the layout but does not call redraw; the caller does that when its settings are
// complete.
void ZRGraph2D::setAxisBands(int bottom, int left, int right) {
    bands.topAxisBand = 0;
    bands.bottomAxisBand = bottom;
    bands.leftAxisBand = left;
    bands.rightAxisBand = right;
    computeLayout();
}

// The negated comparison also refuses NaN and equal angles, and a refused call changes nothing. A
// range of 0 to 90 is kept both in degrees and as 0 to about 1.571 radians.
void ZRGraph2D::setPolarAngleRange(double startDeg, double endDeg) {
    // The mapping and the grid sweep from the start angle up to a larger end angle.
    if (!(endDeg > startDeg)) return;
    // With no axis bands the plot takes up their space; polar labels are drawn inside plotRect.
    setAxisBands(0, 0, 0);
    polarStartDeg = startDeg;
    polarEndDeg = endDeg;
    polarStartRad = startDeg * degreesToRadians;
    polarEndRad = endDeg * degreesToRadians;
    polarInnerRadius = 15;
    polarOuterMargin = 15;
}

// Sets the style for series already present and, through plotStyle, for those addSeries creates
// later.
void ZRGraph2D::setPointStyle() {
    plotStyle = pointPlotStyle;
    for (Series* s : series)
        s->type = pointPlotStyle;
}

// Slots are compared for equality, not as bit flags: 3 selects no caption rather than the first
// two, and is ignored.
void ZRGraph2D::setCaptionText(const char* text, int slot) {
    Caption* caption = slot == captionTitleSlot ? titleCaption
                       : slot == captionXSlot   ? xCaption
                       : slot == captionYSlot   ? yCaption
                                                : nullptr;
    if (!caption) return;
    caption->setText(text);
    drawCaptionText(caption);
}

// The graph owns the nodes and frees them in its destructor. Head and tail are both null while the
// list is empty; the tail lets labels be appended in call order without a walk, and equal values
// are kept.
void ZRGraph2D::appendAxisLabel(const char* text, double value) {
    auto* label = new AxisLabel();
    copyCut(label->text, text, 254);
    label->value = value;
    if (xLabelsTail)
        xLabelsTail->next = label;
    else
        xLabelsHead = label;
    xLabelsTail = label;
}

// Ticks depend on the plot's pixel width, so the layout must be current. Unlike setYRange this
// does not redraw: setting x first and then y shows both ranges in one repaint.
void ZRGraph2D::setXRange(double minimum, double maximum) {
    xMin = xLabelWindowMin = minimum;
    xMax = xLabelWindowMax = maximum;
    generateTicks(xTickList, plotRect.right - plotRect.left, minimum, maximum);
}

void ZRGraph2D::setYRange(double minimum, double maximum) {
    yMin = yLabelWindowMin = minimum;
    yMax = yLabelWindowMax = maximum;
    generateTicks(yTickList, plotRect.bottom - plotRect.top, minimum, maximum);
    redraw(true);
}

// Returns 0, not an index; the new series is the last one, at seriesCount() - 1. A negative point
// count becomes 0. All points count as present from the start, with value 0 until data is stored.
int ZRGraph2D::addSeries(const char* seriesName, int pointCount, float width, int markerShape) {
    const int capacity = pointCount > 0 ? pointCount : 0;
    auto* s = new Series();
    s->graph = this;
    s->nameLength = copyCut(s->name, seriesName, 255);
    s->capacity = capacity;
    s->pointCount = capacity;
    s->xs.assign(capacity, 0.0f);
    s->ys.assign(capacity, 0.0f);
    s->xValues.assign(capacity, 0.0);
    s->yValues.assign(capacity, 0.0);
    s->type = plotStyle;
    s->zOrder = 0;
    s->lineWidth = width;
    s->markerShape = markerShape;
    s->dashStyle = 0;
    s->color = 0xDC00FF00;
    series.push_back(s);
    rebuildDrawOrder();
    return 0;
}

int ZRGraph2D::setSeriesData(Series* target, int count, const double* x, const double* y) {
    if (!target) return 0;
    // Clamps to what the arrays hold: with a capacity of 100, a count of 150 stores 100 points and
    // -5 stores none. A null x or y leaves that coordinate untouched.
    const int n = count < 0 ? 0 : count < target->capacity ? count : target->capacity;
    // Points from n on keep their old values; pointCount stays as it is.
    if (x) storeValues(x, n, target->xValues.data(), target->xs.data());
    if (y) storeValuesSaturated(y, n, target->yValues.data(), target->ys.data());
    return 0;
}

// An index out of range is ignored and gives the same 0 as success.
int ZRGraph2D::setSeriesDataAt(int index, const double* x, const double* y, int count) {
    if (index >= 0 && index < seriesCount()) setSeriesData(series[index], count, x, y);
    return 0;
}

// Pointers to the removed series become invalid and later series move down one index, which is why
// the draw order, a list of indexes, is rebuilt.
int ZRGraph2D::removeSeries(int index) {
    if (index < 0 || index >= seriesCount()) return 0;
    delete series[index];
    series.erase(series.begin() + index);
    rebuildDrawOrder();
    return 0;
}

void ZRGraph2D::removeAllSeries() {
    // Going from the back keeps the remaining indexes valid while series are erased.
    for (int i = seriesCount() - 1; i >= 0; --i)
        removeSeries(i);
}

void ZRGraph2D::rebuildDrawOrder() {
    const int n = seriesCount();
    drawOrder.assign(n, 0);
    drawOrderKeys.assign(n, 0);
    // Key i and index i describe the same series, and the sort gets both arrays so that they stay
    // paired.
    for (int i = 0; i < n; ++i) {
        drawOrderKeys[i] = series[i]->zOrder;
        drawOrder[i] = i;
    }
    sortKeysWithIndex(drawOrderKeys.data(), drawOrder.data(), n);
}

void ZRGraph2D::drawMargins() {
    {
        // The inner block ends this surface before the captions start drawing.
        DrawingSurface surface(backBufferDC);
        fillBands(surface, describePlot(), outerBands, regions);
    }
    // Captions draw on their own graphics object; created after the first layout.
    for (Caption* caption : {titleCaption, xCaption, yCaption})
        if (caption) drawCaptionText(caption);
}

void ZRGraph2D::redraw(bool present) {
    // Not presented yet: the labels are still to be drawn, and plot and labels should reach the
    // screen together.
    renderPlot(false);

    DrawingSurface surface(backBufferDC);
    HRGN innerHandles[4];
    for (int i = 0; i < 4; ++i)
        innerHandles[i] = regionHandle(regions[innerBands[i]], surface.graphics);
    HRGN plotHandle = regionHandle(regions[PlotRegion], surface.graphics);

    fillBands(surface, describePlot(), innerBands, regions); // erases the previous tick labels
    if (!fastDrawing && surface.graphics)
        surface.note(GdipSetSmoothingMode(surface.graphics, Gdiplus::SmoothingModeAntiAlias));

    if (showXLabels || showYLabels) {
        if (polar) {
            // This pass returns early when showXLabels is off, so a polar graph with just
            // showYLabels set gets no labels.
            drawPolarAxisLabels(surface, XOnly);
        } else if (customXLabels) {
            // The y numbers come from the tick pass, while the x axis shows the caller's own list
            // instead of numbers.
            drawTickLabels(surface, YOnly);
            drawAxisLabels(surface, XOnly);
        } else {
            drawTickLabels(surface, Both);
        }
    }

    // A null handle would invalidate the whole window (or, without a window, every window).
    if (present && hwnd) {
        // GDI+ may hold back drawing; the synchronous flush completes it in the back buffer before
        // UpdateWindow makes the window paint.
        if (surface.graphics) surface.note(GdipFlush(surface.graphics, Gdiplus::FlushIntentionSync));
        // Polar labels are clipped to plotRect, so invalidating the plot region covers them.
        if (!polar)
            for (HRGN h : innerHandles)
                if (h) InvalidateRgn(hwnd, h, FALSE);
        if (plotHandle) InvalidateRgn(hwnd, plotHandle, FALSE);
        UpdateWindow(hwnd);
    }

    // InvalidateRgn does not take over the handles, so they are freed here, whether or not
    // anything was presented.
    for (HRGN h : innerHandles)
        if (h) DeleteObject(h);
    if (plotHandle) DeleteObject(plotHandle);
}

// A cartesian graph renders just its plot and leaves the tick labels as they are, so changed
// ranges need redraw. Polar labels lie within the plot area and must be drawn again after each
// render.
void ZRGraph2D::refresh() {
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    // After a resize during a size move the picture is rendered but not presented.
    const bool present = !resizedDuringSizeMove;
    if (polar)
        redraw(present);
    else
        renderPlot(present);
}

// Built afresh on each call, so it follows the current ranges and layout; the inputs are filled in
// before computePolarGeometry derives the rest.
PolarGeometry ZRGraph2D::polarGeometry() const {
    PolarGeometry g;
    g.polarStartRad = polarStartRad;
    g.polarEndRad = polarEndRad;
    g.xMin = xMin;
    g.xMax = xMax;
    g.yMin = yMin;
    g.yMax = yMax;
    computePolarGeometry(g, plotRect, polarInnerRadius, polarOuterMargin);
    return g;
}

void ZRGraph2D::mapPolarPoint(double x, double y, double& px, double& py) const {
    ::mapPolarPoint(polarGeometry(), x, y, px, py);
}

// Computes the geometry once for the whole array, unlike repeated calls of mapPolarPoint.
void ZRGraph2D::mapPolarPoints(const FPoint* source, int count, FPoint* destination) const {
    ::mapPolarPoints(polarGeometry(), source, count, destination);
}
