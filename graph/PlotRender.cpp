// The plot area: background (or the cached grid), grid, series, tick marks and frame.
// Window thread only.
#include "graph/ZRGraph2D.h"

#include "graph/DibSurface.h"

#include "graph/math/CartesianMap.h"
#include "graph/math/PolarMap.h"

#include <algorithm>
#include <utility>

namespace {

void drawFrame(DrawingSurface& surface, const ChartScene& scene, GpPath* outline);

void setGridDash(PenHolder& pen, const GraphStyle& style) {
    pen.note(GdipSetPenDashStyle(pen.pen, static_cast<Gdiplus::DashStyle>(style.gridDashStyle)));
}

// GDI+ may still hold drawing for the device context; GDI copies must see all of it.
void flush(DrawingSurface& surface) {
    surface.note(GdipFlush(surface.graphics, Gdiplus::FlushIntentionSync));
}

// GDI+ arc angles for a sweep from our angle fromDeg to toDeg: GDI+ runs clockwise on the screen,
// ours counter-clockwise, hence the negations.
struct ArcAngles {
    float start, sweep;
};
ArcAngles gdiArc(double fromDeg, double toDeg) {
    return {static_cast<float>(-fromDeg), static_cast<float>(fromDeg - toDeg)};
}

void addRingArc(PathHolder& outline, const PolarGeometry& g, int radius, ArcAngles a) {
    const float r = static_cast<float>(radius);
    outline.note(GdipAddPathArc(outline.path, g.cx - r, g.cy - r, 2 * r, 2 * r, a.start, a.sweep));
}

void addRadialLine(PathHolder& outline, const PolarGeometry& g, double x, double yFrom, double yTo) {
    double x1, y1, x2, y2;
    mapPolarPoint(g, x, yFrom, x1, y1);
    mapPolarPoint(g, x, yTo, x2, y2);
    outline.note(GdipAddPathLine(outline.path, static_cast<float>(x1), static_cast<float>(y1),
                                 static_cast<float>(x2), static_cast<float>(y2)));
}

// The sector between the two rings over the angle range: fill area, clip and frame. GDI+ joins
// each part to the end of the one before.
void buildPolarOutline(PathHolder& outline, const PolarGeometry& g, double startDeg, double endDeg) {
    addRingArc(outline, g, g.polarRadiusMax, gdiArc(startDeg, endDeg));
    addRadialLine(outline, g, g.xMin, g.yMax, g.yMin);
    addRingArc(outline, g, g.polarRadiusMin, gdiArc(endDeg, startDeg));
    addRadialLine(outline, g, g.xMax, g.yMin, g.yMax);
}

// dataToPixel and pixelToData for the current plotRect and ranges; both stay null when the ranges
// or the plot give no invertible matrix (an empty range, a plot without width or height).
void buildCartesianMatrices(const CartesianSteps& s, MatrixHolder& dataToPixel, MatrixHolder& pixelToData) {
    if (!cartesianStepsUsable(s)) return;
    MatrixHolder base;
    base.note(GdipCreateMatrix(&base.matrix));
    if (!base.matrix) return;
    base.note(GdipTranslateMatrix(base.matrix, s.translateX, s.translateY, Gdiplus::MatrixOrderPrepend));
    base.note(GdipScaleMatrix(base.matrix, s.scaleX, s.scaleY, Gdiplus::MatrixOrderPrepend));
    base.note(GdipTranslateMatrix(base.matrix, s.offsetX, s.offsetY, Gdiplus::MatrixOrderPrepend));
    dataToPixel.note(GdipCloneMatrix(base.matrix, &dataToPixel.matrix));
    if (GdipInvertMatrix(base.matrix) != Gdiplus::Ok) {
        pixelToData.note(Gdiplus::InvalidParameter);
        return;
    }
    pixelToData.matrix = base.matrix;
    base.matrix = nullptr;
}

} // namespace

void ZRGraph2D::renderPlot(bool present) {
    if (!style) return;
    // 1. The outline path and the drawing context for this one render.
    PathHolder polarOutline(Gdiplus::FillModeAlternate);
    DrawingSurface surface(backBufferDC);
    GpGraphics* graphics = surface.graphics;

    // 2. plotRect from the plot region as GDI sees it.
    GraphRegion& plot = regions[PlotRegion];
    HRGN plotHrgn = nullptr;
    if (plot.region) plot.note(GdipGetRegionHRgn(plot.region, graphics, &plotHrgn));
    RECT box = {0, 0, 0, 0};
    if (plotHrgn) GetRgnBox(plotHrgn, &box);
    plotRect = IRect{box.left, box.top, box.right, box.bottom};
    const int w = plotRect.right - plotRect.left;
    const int h = plotRect.bottom - plotRect.top;
    const ChartScene scene = describePlot();

    // 3. Polar: ring radii for this plot, then the sector outline.
    PolarGeometry geometry;
    if (polar) {
        geometry = polarGeometry();
        polarRadiusMin = geometry.polarRadiusMin;
        polarRadiusMax = geometry.polarRadiusMax;
        buildPolarOutline(polarOutline, geometry, polarStartDeg, polarEndDeg);
    }

    // 4. Background: the cached picture while streaming over a clean cache, else drawn afresh.
    const bool fromCache = liveUpdate && !gridDirty;
    if (fromCache) {
        flush(surface);
        BitBlt(backBufferDC, plotRect.left, plotRect.top, w, h, gridCacheDC, plotRect.left, plotRect.top,
               SRCCOPY);
    } else {
        // The plot's region, then the sector, in the description's colours.
        for (const SceneItem& item : scene.items) {
            if (item.shape == SceneShape::FillRect && item.band == PlotRegion) {
                BrushHolder back(item.color);
                if (plot.region) surface.note(GdipFillRegion(graphics, back.brush, plot.region));
            } else if (item.shape == SceneShape::FillSector) {
                GpRegion* sector = nullptr;
                polarOutline.note(GdipCreateRegionPath(polarOutline.path, &sector));
                if (sector) {
                    BrushHolder back(item.color);
                    surface.note(GdipFillRegion(graphics, back.brush, sector));
                    GdipDeleteRegion(sector);
                }
            }
        }
    }

    // 5. Everything up to the frame happens inside a container clipped to the plot.
    Gdiplus::GraphicsContainer container = 0;
    surface.note(GdipBeginContainer2(graphics, &container));
    if (!fastDrawing) surface.note(GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias));
    surface.note(GdipSetClipRectI(graphics, plotRect.left, plotRect.top, w, h, Gdiplus::CombineModeReplace));

    // 6. The mapping: matrices for a cartesian plot, the sector as clip for a polar one.
    MatrixHolder dataToPixel, pixelToData;
    if (!polar)
        buildCartesianMatrices(cartesianSteps(plotRect, xMin, xMax, yMin, yMax), dataToPixel, pixelToData);
    else
        surface.note(GdipSetClipPath(graphics, polarOutline.path, Gdiplus::CombineModeReplace));

    // 7. Grid and hook drawing, cached without series, tick marks or frame.
    if (!fromCache) {
        if (showGrid) {
            if (polar)
                drawPolarGrid(surface);
            else
                drawGrid(surface, dataToPixel.matrix);
        }
        if (callPlotHook) drawPlotHook(surface, pixelToData.matrix, dataToPixel.matrix);
        flush(surface);
        BitBlt(gridCacheDC, plotRect.left, plotRect.top, w, h, backBufferDC, plotRect.left, plotRect.top,
               SRCCOPY);
    }

    // 8. The cache is current now.
    gridDirty = 0;

    // 9. Series and tick marks, left out while the user drags the window's frame.
    const bool matrices = dataToPixel.matrix && pixelToData.matrix;
    const bool overlay =
        !resizedDuringSizeMove && (polar || matrices) && preparePlotOverlay(polarOutline.path);
    if (!resizedDuringSizeMove) {
        if (plotStyle == pointPlotStyle) prepareMarkerClip(polar ? polarOutline.path : nullptr);
        if (polar) {
            if (plotStyle == pointPlotStyle) drawPolarSeriesPoints(surface);
        } else if (matrices) {
            if (plotStyle == pointPlotStyle) drawSeriesPoints(surface, dataToPixel.matrix);
            if (showAxes && !overlay) drawAxisTicks(surface, dataToPixel.matrix);
        }
    }

    // 10. Back to the unclipped, default-smoothing context.
    surface.note(GdipEndContainer(graphics, container));

    // 11. The frame on the outermost pixels of the plot (or along the sector).
    if (overlay) {
        flush(surface);
        GdiFlush();
        uint32_t* bits = backBufferPixels.bits;
        for (size_t i = 0; i < plotOverlay.offsets.size(); ++i)
            bits[plotOverlay.offsets[i]] = plotOverlay.values[i];
    } else {
        drawFrame(surface, scene, polarOutline.path);
    }

    // 12. Show it; without a window there is nothing to invalidate (a null window would mean all of them).
    flush(surface);
    if (present && hwnd) {
        InvalidateRgn(hwnd, plotHrgn, FALSE);
        UpdateWindow(hwnd);
    }

    // 13. The handle here; surface and path go with their holders.
    if (plotHrgn) DeleteObject(plotHrgn);
}

namespace {

TextExtent noText(const TextFont&, const std::string&) {
    return TextExtent{};
}

// The lines and arcs of one layer of the description, with one pen.
void drawSceneLines(DrawingSurface& surface, const ChartScene& scene, SceneLayer layer, GpPen* pen) {
    for (const SceneItem& item : scene.items) {
        if (item.layer != layer) continue;
        if (item.shape == SceneShape::Line) {
            surface.note(GdipDrawLine(surface.graphics, pen, item.a.X, item.a.Y, item.b.X, item.b.Y));
        } else if (item.shape == SceneShape::Arc) {
            const float r = item.radius;
            surface.note(GdipDrawArc(surface.graphics, pen, item.centre.X - r, item.centre.Y - r, 2 * r,
                                     2 * r, item.startDeg, item.sweepDeg));
        }
    }
}

// The frame on the plot's outermost pixels, or the sector's outline.
void drawFrame(DrawingSurface& surface, const ChartScene& scene, GpPath* outline) {
    for (const SceneItem& item : scene.items) {
        if (item.shape != SceneShape::OutlineRect && item.shape != SceneShape::OutlineSector) continue;
        PenHolder frame(item.pen.color, item.pen.width);
        if (item.shape == SceneShape::OutlineSector) {
            surface.note(GdipDrawPath(surface.graphics, frame.pen, outline));
        } else {
            const IRect& r = item.rect;
            surface.note(GdipDrawRectangleI(surface.graphics, frame.pen, r.left, r.top, r.right - r.left - 1,
                                            r.bottom - r.top - 1));
        }
    }
}

} // namespace

ChartScene ZRGraph2D::describePlot() const {
    return buildChartScene(sceneConfig(), clientRect.right - clientRect.left,
                           clientRect.bottom - clientRect.top, noText);
}

void ZRGraph2D::drawGrid(DrawingSurface& surface, GpMatrix* dataToPixel) {
    if (!dataToPixel || !style) return;
    PenHolder pen(style->gridColor, style->gridWidth);
    setGridDash(pen, *style);
    drawSceneLines(surface, describePlot(), SceneLayer::UnderMarkers, pen.pen);
}

void ZRGraph2D::drawPolarGrid(DrawingSurface& surface) {
    if (!style) return;
    PenHolder pen(style->gridColor, style->gridWidth);
    setGridDash(pen, *style);
    drawSceneLines(surface, describePlot(), SceneLayer::UnderMarkers, pen.pen);
}

void ZRGraph2D::drawAxisTicks(DrawingSurface& surface, GpMatrix* dataToPixel) {
    if (!dataToPixel || !style) return;
    PenHolder pen(style->frameColor, style->frameWidth);
    drawSceneLines(surface, describePlot(), SceneLayer::OverMarkers, pen.pen);
}

namespace {

// Everything the tick marks and the frame depend on, as one list of numbers.
std::vector<double> overlayKey(const ZRGraph2D& g) {
    std::vector<double> key = {double(g.plotRect.left),
                               double(g.plotRect.top),
                               double(g.plotRect.right),
                               double(g.plotRect.bottom),
                               double(g.backBufferPixels.width),
                               double(g.backBufferPixels.height),
                               double(g.polar),
                               double(g.showAxes),
                               double(g.fastDrawing),
                               double(g.style->frameColor),
                               double(g.style->frameWidth),
                               g.xMin,
                               g.xMax,
                               g.yMin,
                               g.yMax,
                               g.polarStartDeg,
                               g.polarEndDeg,
                               double(g.polarInnerRadius),
                               double(g.polarOuterMargin)};
    for (const TickList* list : {&g.xTickList, &g.yTickList}) {
        key.push_back(list->tickCount);
        key.insert(key.end(), list->ticks.begin(), list->ticks.end());
        key.push_back(list->minorTickCount);
        key.insert(key.end(), list->minorTicks.begin(), list->minorTicks.end());
    }
    return key;
}

} // namespace

bool ZRGraph2D::preparePlotOverlay(GpPath* outline) {
    if (!directMarkers || !fastDrawing || !style || !backBufferPixels.bits ||
        (style->frameColor >> 24) != 0xFF)
        return false;
    std::vector<double> key = overlayKey(*this);
    if (key == plotOverlay.key) return plotOverlay.opaque;
    plotOverlay.key = std::move(key);
    plotOverlay.opaque = false;
    plotOverlay.offsets.clear();
    plotOverlay.values.clear();

    // Drawn as renderPlot draws them, on black and on white: a pixel that does not come out the
    // same on both depends on what lies beneath it.
    const int width = backBufferPixels.width, height = backBufferPixels.height;
    const int w = plotRect.right - plotRect.left, h = plotRect.bottom - plotRect.top;
    const ChartScene scene = describePlot();
    DibSurface black(width, height, 0x00000000u), white(width, height, 0x00FFFFFFu);
    if (!black.usable() || !white.usable()) return false;
    for (DibSurface* scratch : {&black, &white}) {
        DrawingSurface surface(scratch->dc);
        Gdiplus::GraphicsContainer container = 0;
        surface.note(GdipBeginContainer2(surface.graphics, &container));
        surface.note(GdipSetClipRectI(surface.graphics, plotRect.left, plotRect.top, w, h,
                                      Gdiplus::CombineModeReplace));
        if (!polar && showAxes) {
            MatrixHolder dataToPixel, pixelToData;
            buildCartesianMatrices(cartesianSteps(plotRect, xMin, xMax, yMin, yMax), dataToPixel,
                                   pixelToData);
            if (!dataToPixel.matrix || !pixelToData.matrix) return false;
            drawAxisTicks(surface, dataToPixel.matrix);
        }
        surface.note(GdipEndContainer(surface.graphics, container));
        drawFrame(surface, scene, outline);
        flush(surface);
    }
    GdiFlush();
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t b = black.bits[i], wh = white.bits[i];
        if (b == 0x00000000u && wh == 0x00FFFFFFu) continue;
        if (b != wh) return false;
        plotOverlay.offsets.push_back(static_cast<uint32_t>(i));
        plotOverlay.values.push_back(b);
    }
    plotOverlay.opaque = true;
    return true;
}
