// chart-compare GDI_PNG CAIRO_PNG CHART: the module's picture of a chart (from the scope host under
// Wine, the panel below it cut off) and the Cairo painter's of the same moment put the same things
// in the same places. Prints what it measured; exits 1 on a difference beyond the tolerances:
//   lines (grid, tick marks, frame): the same pixels on the cartesian charts, where both draw them
//     with the same one-pixel rule; within 1 px on the polar ones, whose rings each draws its own way;
//   markers: every marker pixel of each picture within 1 px of one of the other's, and as many
//     within 10 %;
//   texts: ink in both at every label and caption of the description, its centre within 2 px
//     (the two font rasterisers differ, the places do not).
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "effect/settings/ChartConfigs.h"
#include "graph/cairo/CairoChart.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

bool load(const char* path, int height, Image& image) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "chart-compare: cannot read %s\n", path);
        cairo_surface_destroy(s);
        return false;
    }
    image.width = cairo_image_surface_get_width(s);
    image.height = std::min(height, cairo_image_surface_get_height(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    const uint32_t* bits = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<size_t>(y) * image.width + x] =
                bits[static_cast<size_t>(y) * stride + x];
    cairo_surface_destroy(s);
    return true;
}

int red(uint32_t c) {
    return (c >> 16) & 0xFF;
}
int green(uint32_t c) {
    return (c >> 8) & 0xFF;
}
int blue(uint32_t c) {
    return c & 0xFF;
}
bool isMarker(uint32_t c) {
    return green(c) > 0xA0 && red(c) < 0x60 && blue(c) < 0x60;
}
bool isGrey(uint32_t c, int level) {
    return red(c) == level && green(c) == level && blue(c) == level;
}
bool isText(uint32_t c) {
    return red(c) == green(c) && green(c) == blue(c) && red(c) > 0x90;
}

bool nearOne(const Image& img, int x, int y, bool (*want)(uint32_t), int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < img.width && py < img.height && want(img.at(px, py))) return true;
        }
    return false;
}

struct Inside {
    const ChartScene& scene;
    std::vector<uint8_t> sector;
    explicit Inside(const ChartScene& s) : scene(s) {
        if (s.polar) sectorMask(s, sector);
    }
    // Strictly inside the plot (or the sector), off its frame.
    bool operator()(int x, int y) const {
        const IRect& p = scene.plotRect;
        if (x <= p.left || y <= p.top || x >= p.right - 1 || y >= p.bottom - 1) return false;
        return !scene.polar || sector[static_cast<size_t>(y) * scene.width + x];
    }
};

bool inTextBox(const ChartScene& s, int x, int y, int margin) {
    for (const SceneItem& item : s.items)
        if (item.shape == SceneShape::Text && x >= item.text.left - margin && x <= item.text.right + margin &&
            y >= item.text.top - margin && y <= item.text.bottom + margin)
            return true;
    return false;
}

bool gridOrFrame(uint32_t c) {
    return isGrey(c, 0x5F) || isGrey(c, 0xFF);
}

int failures = 0;
void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: chart-compare GDI_PNG CAIRO_PNG CHART(0..3)\n");
        return 2;
    }
    const ChartType chart = static_cast<ChartType>(std::atoi(argv[3]));
    Image cairo, gdi;
    if (!load(argv[2], 1 << 20, cairo) || !load(argv[1], cairo.height, gdi)) return 2;
    if (gdi.width != cairo.width || gdi.height != cairo.height) {
        std::fprintf(stderr, "chart-compare: %dx%d beside %dx%d\n", gdi.width, gdi.height, cairo.width,
                     cairo.height);
        return 1;
    }
    const ChartScene scene =
        buildChartScene(chartConfig(chart), cairo.width, cairo.height, &CairoChart::measureText);
    const Inside inside(scene);
    std::printf("%s, %dx%d\n", chartTypeName(chart), cairo.width, cairo.height);

    // 1. Lines: grid and frame pixels away from markers and texts.
    const int lineReach = scene.polar ? 1 : 0;
    int lines = 0, unmatched = 0;
    for (const Image* a : {&gdi, &cairo}) {
        const Image& b = a == &gdi ? cairo : gdi;
        for (int y = 0; y < a->height; ++y)
            for (int x = 0; x < a->width; ++x) {
                const IRect& p = scene.plotRect;
                if (x < p.left || y < p.top || x >= p.right || y >= p.bottom) continue;
                if (!gridOrFrame(a->at(x, y)) || inTextBox(scene, x, y, 2)) continue;
                if (nearOne(*a, x, y, isMarker, 1) || nearOne(b, x, y, isMarker, 1)) continue;
                ++lines;
                if (!nearOne(b, x, y, gridOrFrame, lineReach)) ++unmatched;
            }
    }
    check(lines > 500 && unmatched * 200 <= lines,
          "lines: " + std::to_string(unmatched) + " of " + std::to_string(lines) +
              " pixels without a match within " + std::to_string(lineReach) + " px (at most 0.5 %)");

    // 2. Markers.
    int markers[2] = {0, 0}, lonely[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const Image& a = side == 0 ? gdi : cairo;
        const Image& b = side == 0 ? cairo : gdi;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (isMarker(a.at(x, y)) && inside(x, y)) {
                    ++markers[side];
                    if (!nearOne(b, x, y, isMarker, 1)) ++lonely[side];
                }
    }
    check(markers[0] > 100 && std::abs(markers[0] - markers[1]) * 10 <= markers[0],
          "markers: " + std::to_string(markers[0]) + " pixels beside " + std::to_string(markers[1]));
    check(lonely[0] * 100 <= markers[0] && lonely[1] * 100 <= markers[1],
          "markers: " + std::to_string(lonely[0]) + " and " + std::to_string(lonely[1]) +
              " pixels farther than 1 px from the other's (at most 1 %)");

    // 3. Texts: the centre of the ink in each box.
    for (const SceneItem& item : scene.items) {
        if (item.shape != SceneShape::Text) continue;
        const SceneText& t = item.text;
        double centre[2][2] = {{0, 0}, {0, 0}}, ink[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            const Image& a = side == 0 ? gdi : cairo;
            for (int y = static_cast<int>(t.top) - 3; y <= static_cast<int>(t.bottom) + 3; ++y)
                for (int x = static_cast<int>(t.left) - 3; x <= static_cast<int>(t.right) + 3; ++x) {
                    if (x < 0 || y < 0 || x >= a.width || y >= a.height || !isText(a.at(x, y))) continue;
                    if (inside(x, y) && nearOne(a, x, y, isMarker, 2)) continue;
                    const double w = red(a.at(x, y)) - 0x80;
                    centre[side][0] += w * x;
                    centre[side][1] += w * y;
                    ink[side] += w;
                }
        }
        if (ink[0] <= 0 || ink[1] <= 0) {
            check(false, "text \"" + t.text + "\": no ink in one of them");
            continue;
        }
        const double dx = centre[0][0] / ink[0] - centre[1][0] / ink[1];
        const double dy = centre[0][1] / ink[0] - centre[1][1] / ink[1];
        char line[160];
        std::snprintf(line, sizeof line, "text \"%s\": centres %.2f px apart (%.2f, %.2f)", t.text.c_str(),
                      std::hypot(dx, dy), dx, dy);
        check(std::hypot(dx, dy) <= 2.0, line);
    }
    return failures ? 1 : 0;
}
