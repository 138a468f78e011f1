/*
 * Keeps a chart's static picture in a Cairo surface, so that a frame costs a copy, the markers and
 * a short list of blended pixels. setSize and setChart throw the cached state away, and prepare
 * rebuilds it in a fixed order: scene, marker clip, background, then the pixels that lie above the
 * markers. draw calls prepare itself, so a caller needs no order beyond setting a size above zero
 * first. The pixel offsets prepare stores fit a target of exactly the set width, which draw checks
 * before it writes.
 */
#include "graph/cairo/CairoChart.h"

#include <cmath>
#include <cstring>

#include "graph/cairo/CairoScenePainter.h"
#include "graph/math/CentreRuleDots.h"

CairoChart::CairoChart() = default;

CairoChart::~CairoChart() {
    dropCache();
}

// The scene and the marker clip stay as they were, so scene() gives the last built description
// until prepare runs again.
void CairoChart::dropCache() {
    if (background) cairo_surface_destroy(background);
    background = nullptr;
    overOffsets.clear();
    overPixels.clear();
    cached = false;
}

void CairoChart::setSize(int width, int height) {
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    // An unchanged size keeps the cache, so a caller may set it before each frame. Negative sizes
    // have become 0 here, and prepare refuses those.
    if (width == chartWidth && height == chartHeight) return;
    chartWidth = width;
    chartHeight = height;
    dropCache();
}

void CairoChart::setChart(const ChartConfig& c) {
    config = c;
    dropCache();
}

TextExtent CairoChart::measureText(const TextFont& font, const std::string& text) {
    return cairoTextExtent(font, text);
}

bool CairoChart::prepare() {
    if (cached) return true;
    if (chartWidth <= 0 || chartHeight <= 0) return false;
    chartScene = buildChartScene(config, chartWidth, chartHeight, &CairoChart::measureText);

    // 1. The clip the markers keep to: the plot, or the sector by pixel centres.
    if (chartScene.polar) {
        // The clip comes before any painting because paintScene takes it as the sector's clip for
        // its one-pixel lines.
        std::vector<uint8_t> mask;
        sectorMask(chartScene, mask);
        clipSpansFromMask(markerClip, mask.data(), chartWidth, chartHeight);
    } else {
        clipSpansFromRect(markerClip, chartScene.plotRect, chartWidth, chartHeight);
    }

    // 2. Everything but the markers, in order.
    background = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, chartWidth, chartHeight);
    // Cairo reports a failed creation through the surface's status, not by a null pointer.
    // dropCache releases that surface and leaves cached false, so the next draw tries again.
    if (cairo_surface_status(background) != CAIRO_STATUS_SUCCESS) {
        dropCache();
        return false;
    }
    paintScene(background, chartScene, markerClip, SceneLayerChoice::All);

    // 3. What lies over the markers, alone on a clear surface, kept where markers can land.
    cairo_surface_t* over = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, chartWidth, chartHeight);
    if (cairo_surface_status(over) == CAIRO_STATUS_SUCCESS) {
        paintScene(over, chartScene, markerClip, SceneLayerChoice::OverMarkers);
        cairo_surface_flush(over);
        const uint32_t* bits = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(over));
        // Cairo counts the stride in bytes, the loop below in 32-bit pixels.
        const int stride = cairo_image_surface_get_stride(over) / 4;
        for (int y = markerClip.top; y < markerClip.bottom; ++y)
            for (int x = markerClip.left; x < markerClip.right; ++x) {
                const uint32_t p = bits[static_cast<size_t>(y) * stride + x];
                // A zero pixel is fully transparent and would leave the target unchanged, so it
                // needs no entry.
                if (p == 0) continue;
                // Offsets count rows of chartWidth pixels without padding: at width 480, x = 10 in
                // row 2 gives 970.
                overOffsets.push_back(static_cast<uint32_t>(y) * chartWidth + x);
                overPixels.push_back(p);
            }
    }
    cairo_surface_destroy(over);
    cached = true;
    return true;
}

namespace {

// src over dst, both premultiplied ARGB.
uint32_t over(uint32_t src, uint32_t dst) {
    // Each channel, alpha included, is s + d * (255 - a) / 255, rounded to nearest. Half red
    // 0x80800000 over white has keep = 127: red and alpha become 128 + 127 = 255, green and blue 0
    // + 127, so the result is 0xFFFF7F7F.
    const uint32_t a = src >> 24;
    if (a == 0xFF) return src;
    const uint32_t keep = 255 - a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        const uint32_t v = s + (d * keep + 127) / 255;
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

} // namespace

bool CairoChart::draw(cairo_surface_t* target, const double* x, const double* y, int n) {
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    // prepare stands last, so a target of the wrong format or size costs no rebuilding. The stride
    // test rules out row padding, which the single memcpy and the stored offsets rely on.
    if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) ||
        cairo_image_surface_get_width(target) != chartWidth ||
        cairo_image_surface_get_height(target) != chartHeight ||
        cairo_image_surface_get_stride(target) != chartWidth * 4 || !prepare())
        return false;

    // 1. The cached background.
    cairo_surface_flush(target);
    cairo_surface_flush(background);
    uint32_t* bits = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
    std::memcpy(bits, cairo_image_surface_get_data(background),
                static_cast<size_t>(chartWidth) * chartHeight * 4);

    // 2. The markers, straight into the pixels.
    if (x && y && n > 0) {
        // The buffers grow and never shrink, so repeated frames of one length allocate nothing
        // here.
        if (static_cast<int>(xs.size()) < n) {
            xs.resize(static_cast<size_t>(n));
            ys.resize(static_cast<size_t>(n));
        }
        drawingCopies(x, y, n, xs.data(), ys.data());
        placeMarkers(chartScene, xs.data(), ys.data(), n, markers);
        PixelSurface pixels{bits, chartWidth, chartHeight};
        const uint32_t pixel = premultiplied(chartScene.markerColor);
        // Polar stems run at an angle and need a general line. Cartesian ones are vertical, since
        // placeMarkers gives both ends the same X.
        if (chartScene.markerShape == 5 && chartScene.polar) {
            stemLines.begin(markerClip);
            for (int i = 0; i < markers.count; ++i)
                stemLines.add(markers.points[i], markers.stemEnds[i]);
            stemLines.flush(pixels, pixel);
        } else if (chartScene.markerShape == 5) {
            StemColumns stems;
            stems.begin(pixels, markerClip, pixel);
            for (int i = 0; i < markers.count; ++i)
                stems.add(markers.points[i], markers.stemEnds[i]);
            stems.flush();
        } else {
            const DotStamps& stamps = centreRuleDotStamps();
            dots.begin(markerClip);
            for (int i = 0; i < markers.count; ++i)
                dots.add(stamps, markers.points[i]);
            dots.flush(pixels, pixel);
        }
    }

    // 3. What lies over the markers.
    for (size_t i = 0; i < overOffsets.size(); ++i)
        bits[overOffsets[i]] = over(overPixels[i], bits[overOffsets[i]]);
    // Cairo has to be told that the pixels changed without its own drawing calls.
    cairo_surface_mark_dirty(target);
    return true;
}
