// The 2D chart window: margin and axis bands, captions, axis ranges with generated ticks,
// cartesian and polar mappings, a cached grid, point-style series and tick labels.
// Everything runs on the thread that created the window; nothing here takes a lock.
#pragma once

#include <windows.h>

#include <vector>

#include "graph/GdiPlus.h"
#include "graph/GraphStyle.h"
#include "graph/Series.h"
#include "graph/math/ChartScene.h"
#include "graph/math/GraphTypes.h"
#include "graph/math/Layout.h"
#include "graph/math/PixelRaster.h"
#include "graph/math/PolarMap.h"
#include "graph/math/TickGeneration.h"

class Caption;

extern const char graphWindowClassName[]; // "ZR_MYGRAPH2D_Lumivector"

// Which axes a label renderer writes.
enum LabelAxes { XOnly = 0, Both = 1, YOnly = 2 };

// The only style drawn with data.
constexpr int pointPlotStyle = 3;

class ZRGraph2D {
  public:
    ZRGraph2D(HINSTANCE instance, const char* name, HWND parent, int width, int height);
    ~ZRGraph2D(); // not virtual: owners delete the concrete type
    ZRGraph2D(const ZRGraph2D&) = delete;
    ZRGraph2D& operator=(const ZRGraph2D&) = delete;

    // The window's messages, in slot order; the defaults give the graph its behaviour.
    virtual void onCreate(HWND window);                                                     // 0
    virtual void onPaint(HDC dc, PAINTSTRUCT paint);                                        // 1
    virtual void onEnterSizeMove();                                                         // 2
    virtual void onSize(int width, int height, int sizeType);                               // 3
    virtual void onMove(int x, int y);                                                      // 4
    virtual void onExitSizeMove();                                                          // 5
    virtual void onTimer(WPARAM id, LPARAM lParam);                                         // 6
    virtual void onLButtonDown(int x, int y, WPARAM keys);                                  // 7
    virtual void onLButtonUp(int x, int y, WPARAM keys);                                    // 8
    virtual void onLButtonDblClk(int x, int y, WPARAM keys);                                // 9
    virtual void onRButtonDown(int x, int y, WPARAM keys);                                  // 10
    virtual void onRButtonUp(int x, int y, WPARAM keys);                                    // 11
    virtual void onMouseMove(int x, int y, WPARAM keys);                                    // 12
    virtual void onMouseWheel(int x, int y, WPARAM wheel);                                  // 13
    virtual void onMouseLeave();                                                            // 14
    virtual void onMouseHover(int x, int y);                                                // 15
    virtual LRESULT onKeyDown(WPARAM wParam, LPARAM lParam);                                // 16
    virtual LRESULT onKeyUp(WPARAM wParam, LPARAM lParam);                                  // 17
    virtual void onCommand(WPARAM wParam, LPARAM lParam);                                   // 18
    virtual LRESULT onUserMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam); // 19
    // Extra drawing on top of the grid, part of the cached picture; both matrices are null on a polar graph.
    virtual void drawPlotHook(DrawingSurface& surface, GpMatrix* pixelToData, GpMatrix* dataToPixel); // 20

    // Public operations used by the owner.
    void create();
    void setCompactMargins();
    void setAxisBands(int bottom, int left, int right);
    void setPolarAngleRange(double startDeg, double endDeg); // an end not above the start is refused
    void setPointStyle();
    void setCaptionText(const char* text, int slot); // 1 title, 2 x caption, 4 y caption
    void appendAxisLabel(const char* text, double value);
    void setXRange(double minimum, double maximum);
    void setYRange(double minimum, double maximum);
    int addSeries(const char* seriesName, int pointCount, float width, int markerShape);
    int setSeriesData(Series* target, int count, const double* x, const double* y);
    int setSeriesDataAt(int index, const double* x, const double* y, int count);
    int removeSeries(int index);
    void removeAllSeries();
    int seriesCount() const { return static_cast<int>(series.size()); }
    void drawMargins();
    void redraw(bool present);
    void refresh();
    void resetDrawing() { gridDirty = 1; }

    // Layout, mapping and rendering steps (also reached by tests).
    void computeLayout();
    PolarGeometry polarGeometry() const; // from the current plotRect and polar settings
    // The platform-free description of this graph as it stands (its ticks as its range setters
    // made them), which the grid, tick marks, labels and markers are drawn from.
    ChartConfig sceneConfig() const;
    ChartScene describePlot() const; // the description of this client size, without texts
    void mapPolarPoint(double x, double y, double& px, double& py) const;
    void mapPolarPoints(const FPoint* source, int count, FPoint* destination) const;
    void renderPlot(bool present);
    void drawGrid(DrawingSurface& surface, GpMatrix* dataToPixel);
    void drawPolarGrid(DrawingSurface& surface);
    void drawAxisTicks(DrawingSurface& surface, GpMatrix* dataToPixel);
    void drawSeriesPoints(DrawingSurface& surface, GpMatrix* dataToPixel);
    void drawPolarSeriesPoints(DrawingSurface& surface);
    void prepareMarkerClip(GpPath* polarOutline);  // the clip the direct markers keep to
    bool preparePlotOverlay(GpPath* polarOutline); // true when the cached overlay can be used
    void drawTickLabels(DrawingSurface& surface, LabelAxes axes);
    void drawAxisLabels(DrawingSurface& surface, LabelAxes axes);
    void drawPolarAxisLabels(DrawingSurface& surface, LabelAxes axes);

    HWND hwnd = nullptr;
    HWND parentHwnd = nullptr;
    RECT clientRect = {0, 0, 0, 0};
    IRect plotRect = {0, 0, 0, 0};
    HDC backBufferDC = nullptr;
    HDC gridCacheDC = nullptr;
    int windowWidth = 0;
    int windowHeight = 0;
    char name[256] = {0};
    int resizedDuringSizeMove = 0;
    int inSizeMove = 0;
    int liveUpdate = 0;
    GraphRegion regions[LayoutRegionCount]; // indexed by LayoutRegion: TopMarginRegion, ..., PlotRegion
    BandSizes bands;                        // topMargin .. rightAxisBand
    int polarRadiusMin = 10;
    int polarRadiusMax = 80;
    int polarInnerRadius = 10;
    int polarOuterMargin = 80;
    double polarStartDeg = 0, polarEndDeg = 0;
    double polarStartRad = 0, polarEndRad = 0;
    Caption* titleCaption = nullptr;
    Caption* xCaption = nullptr;
    Caption* yCaption = nullptr;
    GraphStyle* style = nullptr;
    int plotStyle = 1;
    std::vector<Series*> series;
    std::vector<int> drawOrder;
    std::vector<int> drawOrderKeys;
    std::vector<FPoint> pointBuffer; // scratch of the series render; never shrinks
    int pointBufferCapacity = 0;
    MarkerFrame markerFrame; // the markers of the series drawn last, as the description places them
    int gridDirty = 1;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double xLabelWindowMin = 0, xLabelWindowMax = 0, yLabelWindowMin = 0, yLabelWindowMax = 0;
    TickList xTickList; // xTicks, xTickPoints, xMinorTicks, ...
    TickList yTickList;
    int showGrid = 0;
    int callPlotHook = 0;
    int showAxes = 1;
    int showXLabels = 1;
    int showYLabels = 1;
    int customXLabels = 0;
    int polar = 0;
    int fastDrawing = 0;
    AxisLabel* xLabelsHead = nullptr;
    AxisLabel* xLabelsTail = nullptr;

    // The bitmaps selected into the two surfaces, and what they replaced.
    HBITMAP backBufferBitmap = nullptr, backBufferOldBitmap = nullptr;
    HBITMAP gridCacheBitmap = nullptr, gridCacheOldBitmap = nullptr;
    PixelSurface backBufferPixels; // the back buffer's own DIB section bits

    // Opaque, solid, one-pixel markers (and the cached tick marks and frame) go straight into
    // backBufferPixels; cleared, everything takes the GDI+ path, the reference for the direct one.
    int directMarkers = 1;
    ClipSpans markerClip;
    struct MarkerClipKey {
        IRect plot;
        int width, height, cx, cy, radiusMin, radiusMax;
        double startDeg, endDeg, xMin, xMax, yMin, yMax;
        bool operator==(const MarkerClipKey& o) const;
    };
    MarkerClipKey markerClipKey = {};
    enum { noClip, rectangleClip, sectorClip };
    int markerClipKind = noClip; // what markerClip holds, for markerClipKey

    // Tick marks and frame of a fast, opaque plot: the same pixels at every streaming frame, so
    // they are drawn through GDI+ once per layout and then copied as pixels.
    struct PlotOverlay {
        std::vector<double> key;       // everything the pixels depend on
        bool opaque = false;           // the pixels hold whatever lies beneath
        std::vector<uint32_t> offsets; // into backBufferPixels
        std::vector<uint32_t> values;
    };
    PlotOverlay plotOverlay;
    bool counted = false; // this graph took part in the module-wide count

  private:
    void rebuildDrawOrder();
    void drawSceneMarkers(DrawingSurface& surface);
    void replaceSurfaceBitmaps(int width, int height); // an empty size leaves both surfaces bitmap-less
    void releaseSurfaces();
};

// The effect's graph: a ZRGraph2D that knows its owner; overrides nothing.
class PlugIn;
class LumivectorGraph final : public ZRGraph2D {
  public:
    using ZRGraph2D::ZRGraph2D;
    PlugIn* owner = nullptr; // read by nothing
};

// Module-wide graph bookkeeping, for tests: live graphs and GDI+ start-ups and shut-downs so far.
struct GraphModuleState {
    int graphCount;
    int gdiplusStartups;
    int gdiplusShutdowns;
    ULONG_PTR gdiplusToken;
};
GraphModuleState graphModuleState();
