/*
 * Draws the chart into the top part of a frame that the caller owns. setTarget wraps the frame's
 * pixels in a surface of the chart's size, and draw hands that surface to the chart painter;
 * without a usable target, draw does nothing.
 */
#include "lv2/ui/ChartView.h"

#include "effect/settings/ChartConfigs.h"
#include "graph/cairo/CairoChart.h"

struct ChartView::Painter {
    CairoChart chart;
};

ChartView::ChartView() : painter(new Painter) {
    painter->chart.setChart(chartConfig(LissajousLR));
}

// Defined here, where Painter is a complete type, because unique_ptr needs that to delete it.
ChartView::~ChartView() {
    if (image) cairo_surface_destroy(image);
}

void ChartView::setTarget(cairo_surface_t* frame, int width, int height) {
    if (image) cairo_surface_destroy(image);
    image = nullptr;
    w = width;
    h = height;
    if (!frame || width < 1 || height < 1 || cairo_image_surface_get_height(frame) < height) return;
    cairo_surface_flush(frame);
    // Shares the frame's pixels instead of copying them, hence the frame's own stride and the
    // flush before its data is touched. Destroying this surface leaves the pixels alone.
    image = cairo_image_surface_create_for_data(cairo_image_surface_get_data(frame), CAIRO_FORMAT_RGB24,
                                                width, height, cairo_image_surface_get_stride(frame));
    painter->chart.setSize(width, height);
}

void ChartView::setChartType(int type) {
    if (type == chartType || type < 0 || type >= chartTypeCount) return;
    chartType = type;
    painter->chart.setChart(chartConfig(static_cast<ChartType>(type)));
}

void ChartView::draw(const double* x, const double* y, int n) {
    if (image) painter->chart.draw(image, x, y, n);
}
