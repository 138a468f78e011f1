#include "graph/cairo/CairoChart.h"

#include <cmath>
#include <cstring>

#include "graph/cairo/CairoScenePainter.h"
#include "graph/math/CentreRuleDots.h"

CairoChart::CairoChart() = default;

CairoChart::~CairoChart() {
    releaseSurfaces();
}

void CairoChart::dropCache() {
    overOffsets.clear();
    overPixels.clear();
    cached = false;
}

void CairoChart::releaseSurfaces() {
    if (background) cairo_surface_destroy(background);
    if (over) cairo_surface_destroy(over);
    background = over = nullptr;
    dropCache();
}

namespace {

// A cleared ARGB32 surface of the size, the one given when it is usable and of that size.
cairo_surface_t* clearedSurface(cairo_surface_t* kept, int width, int height) {
    if (!kept || cairo_surface_status(kept) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(kept) != width || cairo_image_surface_get_height(kept) != height) {
        if (kept) cairo_surface_destroy(kept);
        kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(kept) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(kept);
            return nullptr;
        }
        return kept;
    }
    cairo_surface_flush(kept);
    std::memset(cairo_image_surface_get_data(kept), 0,
                static_cast<size_t>(cairo_image_surface_get_stride(kept)) * height);
    cairo_surface_mark_dirty(kept);
    return kept;
}

} // namespace

void CairoChart::setSize(int width, int height) {
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    if (width == chartWidth && height == chartHeight) return;
    chartWidth = width;
    chartHeight = height;
    releaseSurfaces();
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
        sectorMask(chartScene, sector);
        clipSpansFromMask(markerClip, sector.data(), chartWidth, chartHeight);
    } else {
        clipSpansFromRect(markerClip, chartScene.plotRect, chartWidth, chartHeight);
    }
    clipSpansFromRect(plotClip, chartScene.plotRect, chartWidth, chartHeight);
    clipSpansFromRect(fullClip, IRect{0, 0, chartWidth, chartHeight}, chartWidth, chartHeight);
    const SceneClips clips{&markerClip, &plotClip, &fullClip};

    // 2. Everything but the markers, in order.
    background = clearedSurface(background, chartWidth, chartHeight);
    over = clearedSurface(over, chartWidth, chartHeight);
    if (!background || !over) {
        releaseSurfaces();
        return false;
    }
    paintScene(background, chartScene, clips, SceneLayerChoice::All);

    // 3. What lies over the markers, alone on a clear surface, kept where markers can land.
    paintScene(over, chartScene, clips, SceneLayerChoice::OverMarkers);
    cairo_surface_flush(over);
    const uint32_t* bits = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(over));
    const int stride = cairo_image_surface_get_stride(over) / 4;
    for (int y = markerClip.top; y < markerClip.bottom; ++y)
        for (int x = markerClip.left; x < markerClip.right; ++x) {
            const uint32_t p = bits[static_cast<size_t>(y) * stride + x];
            if (p == 0) continue;
            overOffsets.push_back(static_cast<uint32_t>(y) * chartWidth + x);
            overPixels.push_back(p);
        }
    cached = true;
    return true;
}

namespace {

// src over dst, both premultiplied ARGB.
uint32_t blendOver(uint32_t src, uint32_t dst) {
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
        if (static_cast<int>(xs.size()) < n) {
            xs.resize(static_cast<size_t>(n));
            ys.resize(static_cast<size_t>(n));
        }
        drawingCopies(x, y, n, xs.data(), ys.data());
        placeMarkers(chartScene, xs.data(), ys.data(), n, markers);
        PixelSurface pixels{bits, chartWidth, chartHeight};
        const uint32_t pixel = premultiplied(chartScene.markerColor);
        if (chartScene.markerShape == 5 && chartScene.polar) {
            // Polar stems run out from the centre to the outer ring: of those that end on the same
            // pixel only the longest is drawn, as the others lie within a pixel of it.
            if (longestTo.size() != static_cast<size_t>(chartWidth) * chartHeight)
                longestTo.assign(static_cast<size_t>(chartWidth) * chartHeight, -1);
            endPixels.clear();
            stemLines.begin(markerClip);
            for (int i = 0; i < markers.count; ++i) {
                const FPoint p = markers.points[i], e = markers.stemEnds[i];
                const int ex = static_cast<int>(std::floor(e.X + 0.5f)),
                          ey = static_cast<int>(std::floor(e.Y + 0.5f));
                if (ex < 0 || ey < 0 || ex >= chartWidth || ey >= chartHeight) {
                    stemLines.add(p, e);
                    continue;
                }
                int& longest = longestTo[static_cast<size_t>(ey) * chartWidth + ex];
                if (longest < 0) {
                    longest = i;
                    endPixels.push_back(static_cast<size_t>(ey) * chartWidth + ex);
                    continue;
                }
                const FPoint q = markers.points[longest];
                const float dp = (p.X - e.X) * (p.X - e.X) + (p.Y - e.Y) * (p.Y - e.Y);
                const float dq = (q.X - e.X) * (q.X - e.X) + (q.Y - e.Y) * (q.Y - e.Y);
                if (dp > dq) longest = i;
            }
            for (size_t key : endPixels) {
                const int i = longestTo[key];
                stemLines.add(markers.points[i], markers.stemEnds[i]);
                longestTo[key] = -1;
            }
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
        bits[overOffsets[i]] = blendOver(overPixels[i], bits[overOffsets[i]]);
    cairo_surface_mark_dirty(target);
    return true;
}
