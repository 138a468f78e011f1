// Compares a chart as the UI shows it with the module's picture of the same signal, and grabs
// windows for the comparison:
//   lumivector-chart-check grab WINDOW_ID OUT.png
//   lumivector-chart-check compare REFERENCE.png CANDIDATE.png WIDTH HEIGHT [INK_PX DOT_PX]
//   lumivector-chart-check pixel FILE.png X Y     prints the picture's size and that pixel (RRGGBB)
// compare reads the top-left WIDTH x HEIGHT pixels of both (the chart above the panel strip) and
// sorts every pixel into background (the plot's and the margins' own colours), signal (green) and
// ink (frame, grid, ticks, labels, captions: anything else). It prints, both ways, the share of
// one picture's ink pixels that have ink in the other within INK_PX pixels (2 by default; ink
// under the other's dots is left out), the same for the signal's pixels within DOT_PX (3), and
// both signals' bounding boxes (for the record: a live picture's ends move with the signal's
// peaks); it fails when a share is below 97% for ink or 90% for the signal, or one shows a signal
// and the other none.
#include <X11/Xlib.h>
#include <cairo/cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/lv2/ui/XGrab.h"

namespace {

enum Kind : unsigned char { Background, Signal, Ink };

struct Picture {
    int w = 0, h = 0;
    std::vector<Kind> kinds;
    bool ok = false;
};

bool near(int a, int b) {
    return a - b <= 6 && b - a <= 6;
}

Kind kindOf(uint32_t p) {
    const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (g > 120 && g > 2 * r + 60 && g > 2 * b + 60) return Signal;
    for (int c : {0x19, 0x37})
        if (near(r, c) && near(g, c) && near(b, c)) return Background;
    return Ink;
}

Picture load(const char* path, int w, int h) {
    Picture pic;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(s) < w ||
        cairo_image_surface_get_height(s) < h) {
        std::fprintf(stderr, "chart check: %s is no PNG of at least %dx%d\n", path, w, h);
        cairo_surface_destroy(s);
        return pic;
    }
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    pic.w = w;
    pic.h = h;
    pic.kinds.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pic.kinds[static_cast<size_t>(y) * w + x] =
                kindOf(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    cairo_surface_destroy(s);
    pic.ok = true;
    return pic;
}

bool within(const Picture& p, int x, int y, int radius, Kind k) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < p.w && py < p.h &&
                p.kinds[static_cast<size_t>(py) * p.w + px] == k)
                return true;
        }
    return false;
}

// The share of a's pixels of kind k that b has within radius; ink under either's signal is left out.
double share(const Picture& a, const Picture& b, Kind k, int radius, int dotRadius, int& counted) {
    int found = 0;
    counted = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (a.kinds[static_cast<size_t>(y) * a.w + x] != k) continue;
            if (k == Ink && (within(a, x, y, dotRadius, Signal) || within(b, x, y, dotRadius, Signal)))
                continue;
            ++counted;
            if (within(b, x, y, radius, k)) ++found;
        }
    return counted ? static_cast<double>(found) / counted : 1.0;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

Box signalBox(const Picture& p) {
    Box b;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.kinds[static_cast<size_t>(y) * p.w + x] == Signal) {
                if (x < b.left) b.left = x;
                if (x > b.right) b.right = x;
                if (y < b.top) b.top = y;
                if (y > b.bottom) b.bottom = y;
            }
    return b;
}

int compare(const char* reference, const char* candidate, int w, int h, int inkRadius, int dotRadius) {
    const Picture ref = load(reference, w, h), cand = load(candidate, w, h);
    if (!ref.ok || !cand.ok) return 2;
    int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    const double inkRef = share(ref, cand, Ink, inkRadius, dotRadius, n1);
    const double inkCand = share(cand, ref, Ink, inkRadius, dotRadius, n2);
    const double dotRef = share(ref, cand, Signal, dotRadius, dotRadius, n3);
    const double dotCand = share(cand, ref, Signal, dotRadius, dotRadius, n4);
    const Box a = signalBox(ref), b = signalBox(cand);
    std::printf("ink: %.1f%% of the reference's %d pixels within %d px, %.1f%% of the candidate's %d\n",
                100 * inkRef, n1, inkRadius, 100 * inkCand, n2);
    std::printf("signal: %.1f%% of the reference's %d pixels within %d px, %.1f%% of the candidate's %d\n",
                100 * dotRef, n3, dotRadius, 100 * dotCand, n4);
    if (!a.empty()) std::printf("signal box: reference (%d,%d)-(%d,%d)", a.left, a.top, a.right, a.bottom);
    if (!b.empty()) std::printf(", candidate (%d,%d)-(%d,%d)", b.left, b.top, b.right, b.bottom);
    std::printf("\n");
    const bool pass =
        inkRef >= 0.97 && inkCand >= 0.97 && dotRef >= 0.90 && dotCand >= 0.90 && a.empty() == b.empty();
    std::printf("%s\n", pass ? "same places" : "DIFFERENT");
    return pass ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "grab" && argc == 4) {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return 2;
        const bool ok = grabWindow(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), argv[3]);
        XCloseDisplay(d);
        return ok ? 0 : 1;
    }
    if (mode == "pixel" && argc == 5) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(argv[2]);
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && x >= 0 && y >= 0 && x < w && y < h;
        if (ok)
            std::printf("%dx%d %06x\n", w, h,
                        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                          y * cairo_image_surface_get_stride(s))[x] &
                            0xFFFFFFu);
        cairo_surface_destroy(s);
        return ok ? 0 : 1;
    }
    if (mode == "compare" && (argc == 6 || argc == 8))
        return compare(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                       argc == 8 ? std::atoi(argv[6]) : 2, argc == 8 ? std::atoi(argv[7]) : 3);
    std::fprintf(stderr,
                 "usage: %s grab WINDOW_ID OUT.png | compare REFERENCE.png CANDIDATE.png WIDTH HEIGHT "
                 "[INK_PX DOT_PX]\n",
                 argv[0]);
    return 2;
}
