#include "lv2/ui/ChartView.h"

#include "effect/settings/ChartType.h"
#include "graph/math/PixelRaster.h"

// Until the chart painter is in: a plain square plot, dots of two by two pixels.
struct ChartView::Painter {
    DotStamps stamps;
    ClipSpans clip;
    Painter() {
        DotStamps::Mask m = {};
        m[DotStamps::reach] = m[DotStamps::reach + 1] = 0x3u << DotStamps::reach;
        stamps.masks.push_back(m);
    }
};

ChartView::ChartView() : painter(new Painter) {}

ChartView::~ChartView() {
    if (image) cairo_surface_destroy(image);
}

void ChartView::setSize(int width, int height) {
    if (width == w && height == h && image) return;
    if (image) cairo_surface_destroy(image);
    w = width > 1 ? width : 1;
    h = height > 1 ? height : 1;
    image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
}

void ChartView::setChartType(int type) {
    chartType = type;
}

PictureStage ChartView::stage() const {
    switch (chartType) {
    case LissajousLR:
        return lissajousStage;
    case LissajousMS:
        return midSideStage;
    default:
        return polarStage;
    }
}

void ChartView::draw(const SignalPath& s) {
    if (!image) return;
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0x37 / 255.0, 0x37 / 255.0, 0x37 / 255.0);
    cairo_paint(cr);
    const int side = (w < h ? w : h) - 40;
    const int x0 = (w - side) / 2, y0 = (h - side) / 2;
    cairo_set_source_rgb(cr, 0x1b / 255.0, 0x1b / 255.0, 0x1b / 255.0);
    cairo_rectangle(cr, x0, y0, side, side);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);

    PixelSurface px = {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image)),
                       cairo_image_surface_get_stride(image) / 4, h};
    clipSpansFromRect(painter->clip, {x0, y0, x0 + side, y0 + side}, px.width, px.height);
    const double* xs = chartType == LissajousLR   ? s.rightBuffer
                       : chartType == LissajousMS ? s.sideBuffer
                                                  : s.angleBuffer;
    const double* ys = chartType == LissajousLR   ? s.leftBuffer
                       : chartType == LissajousMS ? s.midBuffer
                                                  : s.radiusBuffer;
    const double xScale = chartType >= PolarLinear ? 1.0 / 1.2 : 1.0;
    if (xs && ys)
        for (int i = 0; i < s.bufferLength; ++i) {
            const float fx = static_cast<float>(x0 + (xs[i] * xScale + 1.0) * 0.5 * side);
            const float fy = static_cast<float>(y0 + (1.0 - (ys[i] + (chartType >= PolarLinear ? 0.0 : 1.0)) /
                                                                (chartType >= PolarLinear ? 1.0 : 2.0)) *
                                                         side);
            stampDot(px, painter->clip, painter->stamps, {fx, fy}, 0xFF00FF00u);
        }
    cairo_surface_mark_dirty(image);
}
