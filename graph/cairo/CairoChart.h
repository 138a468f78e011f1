// A chart drawn natively with Cairo from the platform-free chart description (graph/math/ChartScene),
// the same list the module's GDI+ graph draws. Linux front ends (the LV2 UI, the native report,
// lumivector-chart) draw their charts through this one class.
//
//   CairoChart chart;
//   chart.setSize(480, 480);
//   chart.setChart(chartConfig(PolarCircular));          // effect/settings/ChartConfigs.h
//   chart.draw(surface, picture.x, picture.y, picture.count); // effect/dsp/ChartPicture.h
//
// The background (margins, captions, plot, grid, ticks, frame, labels) is drawn once and kept until
// the size or the chart changes; a frame copies it, writes the markers straight into the surface's
// pixels with PixelRaster and lays what lies over them (tick marks, frame, labels) back on top.
// Texts go through Cairo's own font layer and fontconfig ("Arial" finds Liberation Sans where Arial
// is missing), measured as the module's GDI+ measures them. One thread at a time per object.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "graph/math/ChartScene.h"
#include "graph/math/PixelRaster.h"

class CairoChart {
  public:
    CairoChart();
    ~CairoChart();
    CairoChart(const CairoChart&) = delete;
    CairoChart& operator=(const CairoChart&) = delete;

    // A new size or chart drops the cached background; the next draw builds it again. Tick lists
    // a config may point to must outlive the chart (chartConfig gives none).
    void setSize(int width, int height);
    void setChart(const ChartConfig& config);
    int width() const { return chartWidth; }
    int height() const { return chartHeight; }

    // Draws one frame of the chart into target, which must be a Cairo image surface (ARGB32 or
    // RGB24) of the set size: x and y are the shown picture's n values (the buffers
    // chartPicture gives). Returns false, drawing nothing, for any other surface or an empty size.
    bool draw(cairo_surface_t* target, const double* x, const double* y, int n);

    // Builds the cached background now (draw does it when needed); false for an empty size.
    bool prepare();

    // The description the chart draws, for the current size and chart (built by prepare).
    const ChartScene& scene() const { return chartScene; }

    // Text boxes as this painter measures them: Cairo's advance and line height with the padding
    // of a GDI+ layout box, so that labels are placed as the module places them.
    static TextExtent measureText(const TextFont& font, const std::string& text);

  private:
    void dropCache();
    void releaseSurfaces();

    int chartWidth = 0, chartHeight = 0;
    ChartConfig config;
    ChartScene chartScene;
    bool cached = false;
    cairo_surface_t* background = nullptr; // the whole picture without its markers
    cairo_surface_t* over = nullptr;       // scratch: what lies over the markers, alone
    std::vector<uint32_t> overOffsets;     // pixels of the items over the markers, inside the clip's box
    std::vector<uint32_t> overPixels;      // premultiplied ARGB
    ClipSpans markerClip;
    ClipSpans plotClip, fullClip;
    std::vector<uint8_t> sector;
    MarkerFrame markers;
    DotCover dots;
    LineCover stemLines;
    std::vector<int> longestTo;    // per pixel: the longest polar stem ending there this frame, or -1
    std::vector<size_t> endPixels; // the pixels set in longestTo
    std::vector<float> xs, ys;     // the drawing copies of the picture
};
