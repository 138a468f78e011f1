#pragma once
// The chart above the panel strip: the shown picture of a signal path drawn for one chart type
// by the chart description's Cairo painter, into an image surface of the chart's size (the
// painter keeps the grid and texts until the size or the chart changes). UI thread.

#include <cairo/cairo.h>
#include <memory>

class ChartView {
  public:
    ChartView();
    ~ChartView();
    ChartView(const ChartView&) = delete;
    ChartView& operator=(const ChartView&) = delete;

    // Where the chart goes: the top width x height pixels of an image surface (RGB24) that
    // outlives the view's use of it; the next draw lays the chart out afresh.
    void setTarget(cairo_surface_t* frame, int width, int height);
    void setChartType(int type);

    // Draws the chart with a picture's n points (x and y as the chart takes them: the shown
    // picture's buffers by effect/dsp/ChartPicture) into the view's own surface; the chart alone
    // for none.
    void draw(const double* x, const double* y, int n);

    int width() const { return w; }
    int height() const { return h; }

  private:
    struct Painter;
    std::unique_ptr<Painter> painter;
    cairo_surface_t* image = nullptr; // the frame's top rows
    int w = 0, h = 0;
    int chartType = 0;
};
