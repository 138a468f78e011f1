/*
 * Builds the graphs the render tests draw and finds the pixels they check. Both makers create a
 * graph of the fixed client size, set its style, let placePlot lay it out and render it once, and
 * only then set the ranges, because the tick density depends on the plot rectangle. A test then
 * adds points, renders again and reads the surfaces. Settings changed after a maker returns need
 * another render to show.
 */
#include "tests/wine/render/RenderFixture.h"
#include "graph/math/Angles.h"

namespace render {

// Each axis band is the rest after its margin, so the two add up exactly even for odd sizes: 41 px
// at the left give a margin of 20 and a band of 21. The bands must be complete before
// computeLayout.
void placePlot(ZRGraph2D& graph, const IRect& plot, bool axisBands) {
    BandSizes& b = graph.bands;
    const int left = plot.left, right = clientWidth - plot.right, bottom = clientHeight - plot.bottom;
    b.topMargin = plot.top;
    b.topAxisBand = 0;
    b.leftAxisBand = axisBands ? left - left / 2 : 0;
    b.leftMargin = left - b.leftAxisBand;
    b.rightAxisBand = axisBands ? right - right / 2 : 0;
    b.rightMargin = right - b.rightAxisBand;
    b.bottomAxisBand = axisBands ? bottom - bottom / 3 : 0;
    b.bottomMargin = bottom - b.bottomAxisBand;
    graph.computeLayout();
    graph.drawMargins();
    graph.renderPlot(false); // plotRect, which the range setters read for the tick density
}

std::unique_ptr<ZRGraph2D> makeCartesian(HWND parent, const IRect& plot, double xLo, double xHi, double yLo,
                                         double yHi) {
    auto g = std::make_unique<ZRGraph2D>(GetModuleHandleA(nullptr), "render test", parent, clientWidth,
                                         clientHeight);
    g->setPointStyle();
    g->fastDrawing = 1;
    g->showXLabels = 0;
    g->showYLabels = 0;
    g->style->xNumberFormat = g->style->yNumberFormat = 0;
    g->style->xDecimals = g->style->yDecimals = 2;
    placePlot(*g, plot, true);
    g->setXRange(xLo, xHi);
    g->setYRange(yLo, yHi);
    pumpMessages();
    return g;
}

std::unique_ptr<ZRGraph2D> makeCircular(HWND parent, double xLo, double xHi) {
    auto g = std::make_unique<ZRGraph2D>(GetModuleHandleA(nullptr), "render test", parent, clientWidth,
                                         clientHeight);
    g->setPointStyle();
    g->polar = 1;
    g->fastDrawing = 1;
    g->setPolarAngleRange(-45, 225);
    g->showXLabels = 1;
    g->showYLabels = 0;
    g->showAxes = 0;
    g->customXLabels = 1;
    placePlot(*g, standardPlot, false);
    g->setXRange(xLo, xHi);
    // With the default range, x = -pi/4, 0 and pi/4 fall on 180, 90 and 0 degrees, so the labels
    // stand left, top and right.
    g->appendAxisLabel("L", -pi / 4);
    g->appendAxisLabel("C", 0);
    g->appendAxisLabel("R", pi / 4);
    g->setYRange(0, 1);
    pumpMessages();
    return g;
}

void addPoints(ZRGraph2D& graph, int shape, const std::vector<double>& xs, const std::vector<double>& ys,
               float width) {
    // The count comes from xs alone, so ys must hold at least as many values.
    const int n = static_cast<int>(xs.size());
    graph.addSeries("points", n, width, shape);
    graph.setSeriesData(graph.series.back(), n, xs.data(), ys.data());
}

::testing::AssertionResult blockHasColour(const PixelImage& image, double x, double y, uint32_t want,
                                          int tolerance) {
    const int cx = static_cast<int>(std::floor(x + 0.5)), cy = static_cast<int>(std::floor(y + 0.5));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t got = image.at(cx + dx, cy + dy);
            if (!closeTo(got, rgb(want), tolerance))
                return ::testing::AssertionFailure() << "pixel (" << cx + dx << ", " << cy + dy << ") is 0x"
                                                     << std::hex << got << ", want 0x" << rgb(want);
        }
    return ::testing::AssertionSuccess();
}

// For r 41.25, -45 degrees and across 1.5 around (240, 110), the ray ends at (269.17, 139.17), the
// offset moves it to (270.23, 138.11), and rounding gives (270, 138).
void polarPixel(int cx, int cy, double r, double deg, double across, int& x, int& y) {
    const double t = deg * pi / 180;
    // Towards larger angles on screen (y grows downwards): (-sin t, -cos t).
    const double px = cx + r * std::cos(t) - across * std::sin(t);
    const double py = cy - r * std::sin(t) - across * std::cos(t);
    x = static_cast<int>(std::floor(px + 0.5));
    y = static_cast<int>(std::floor(py + 0.5));
}

} // namespace render
