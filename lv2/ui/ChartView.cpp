#include "lv2/ui/ChartView.h"

#include "effect/settings/ChartConfigs.h"
#include "graph/cairo/CairoChart.h"

struct ChartView::Painter {
    CairoChart chart;
};

ChartView::ChartView() : painter(new Painter) {
    painter->chart.setChart(chartConfig(LissajousLR));
}

ChartView::~ChartView() {
    if (image) cairo_surface_destroy(image);
}

void ChartView::setSize(int width, int height) {
    if (width == w && height == h && image) return;
    if (image) cairo_surface_destroy(image);
    w = width > 1 ? width : 1;
    h = height > 1 ? height : 1;
    image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    painter->chart.setSize(w, h);
}

void ChartView::setChartType(int type) {
    if (type == chartType || type < 0 || type >= chartTypeCount) return;
    chartType = type;
    painter->chart.setChart(chartConfig(static_cast<ChartType>(type)));
}

void ChartView::draw(const double* x, const double* y, int n) {
    if (image) painter->chart.draw(image, x, y, n);
}
