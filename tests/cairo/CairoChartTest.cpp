// The Cairo painter of the chart description, natively: what it accepts, where its frame and
// markers land, and that its cached background follows the size and the chart.
#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "effect/settings/ChartConfigs.h"
#include "graph/cairo/CairoChart.h"

namespace {

// Owns an image surface for the length of a test. `at` reads a pixel as one 32-bit ARGB value, so
// it suits the default format and not the A8 surface, which is only handed to `draw`.
struct Surface {
    cairo_surface_t* s;
    Surface(int w, int h, cairo_format_t f = CAIRO_FORMAT_ARGB32) : s(cairo_image_surface_create(f, w, h)) {}
    ~Surface() { cairo_surface_destroy(s); }
    uint32_t at(int x, int y) const {
        // Cairo requires a flush before the pixel memory is read directly, or pending drawing may
        // be missing from it.
        cairo_surface_flush(s);
        const auto* bits = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
        // The stride is in bytes and may include padding, so it is divided by 4 to step in pixels
        // rather than taking the width.
        return bits[static_cast<size_t>(y) * (cairo_image_surface_get_stride(s) / 4) + x];
    }
};

// Opaque green. The tests compare for equality, so a pixel blended with its surroundings does not
// count as a marker.
constexpr uint32_t marker = 0xFF00FF00;

TEST(CairoChart, RefusesSurfacesItCannotDrawInto) {
    CairoChart chart;
    chart.setChart(chartConfig(LissajousLR));
    // `alpha` has the right size, so only its format can be the reason for its refusal; `small`
    // differs in size alone.
    Surface right(488, 429), small(100, 100), alpha(488, 429, CAIRO_FORMAT_A8);
    EXPECT_FALSE(chart.draw(right.s, nullptr, nullptr, 0)) << "no size yet";
    chart.setSize(488, 429);
    EXPECT_TRUE(chart.draw(right.s, nullptr, nullptr, 0));
    EXPECT_FALSE(chart.draw(small.s, nullptr, nullptr, 0));
    EXPECT_FALSE(chart.draw(alpha.s, nullptr, nullptr, 0));
    EXPECT_FALSE(chart.draw(nullptr, nullptr, nullptr, 0));
}

TEST(CairoChart, FrameOnThePlotsOutermostPixelsAndMarkersInside) {
    CairoChart chart;
    chart.setSize(488, 429);
    chart.setChart(chartConfig(LissajousLR));
    Surface out(488, 429);
    // The centre, and a point far outside the plot that must leave no mark.
    const double x[] = {0.0, 0.9, 5.0}, y[] = {0.0, -0.9, 5.0};
    ASSERT_TRUE(chart.draw(out.s, x, y, 3));
    const IRect p = chart.scene().plotRect;
    // `right` and `bottom` are exclusive, so the last column and row of the frame lie one pixel
    // before them.
    EXPECT_EQ(out.at(p.left, p.top + 100), 0xFFFFFFFFu);
    EXPECT_EQ(out.at(p.right - 1, p.top + 100), 0xFFFFFFFFu);
    EXPECT_EQ(out.at(p.left + 100, p.bottom - 1), 0xFFFFFFFFu);
    EXPECT_EQ(out.at(244, 214), marker);
    // The plot's right edge is 428, 184 pixels from the centre at 244; 0.9 of that is 165.6, so
    // the marker is expected 166 pixels to the right. Negative y goes down the image, hence the
    // added 157.
    EXPECT_EQ(out.at(244 + 166, 214 + 157), marker); // (0.9, -0.9)
    // Scans the whole image, so the point at (5, 5) is caught wherever it might land in the
    // margins, also if it were clamped to a place just past the frame.
    int outside = 0;
    for (int yy = 0; yy < 429; ++yy)
        for (int xx = 0; xx < 488; ++xx)
            if (out.at(xx, yy) == marker && (xx < p.left || xx >= p.right || yy < p.top || yy >= p.bottom))
                ++outside;
    EXPECT_EQ(outside, 0);
    // The grey behind the margins.
    EXPECT_EQ(out.at(5, 5), chartPanelBackColor);
}

TEST(CairoChart, TickMarksLieOverTheMarkers) {
    CairoChart chart;
    chart.setSize(488, 429);
    chart.setChart(chartConfig(LissajousLR));
    Surface out(488, 429);
    // A dot on the x axis' tick mark at 0 (x 244, rows 384 .. 389).
    const double x[] = {0.0}, y[] = {-0.97};
    ASSERT_TRUE(chart.draw(out.s, x, y, 1));
    // The two pixels belong together: green at 243 shows that the dot covers this row, and white
    // beside it at 244 shows that the tick was painted over the dot.
    EXPECT_EQ(out.at(244, 385), 0xFFFFFFFFu);
    EXPECT_EQ(out.at(243, 385), marker);
}

TEST(CairoChart, PolarStemsStayInTheSector) {
    CairoChart chart;
    chart.setSize(488, 429);
    chart.setChart(chartConfig(PolarCircular));
    Surface out(488, 429);
    const double angle[] = {0.0, 1.0}, radius[] = {0.5, 0.2};
    ASSERT_TRUE(chart.draw(out.s, angle, radius, 2));
    const ChartScene& s = chart.scene();
    // Angle 0 points straight up from the centre (cx, cy), so its stem lies in column cx and
    // smaller y is further out. The second point's stem is not checked.
    EXPECT_EQ(out.at(s.geometry.cx, s.geometry.cy - 100), marker)
        << "the stem at C runs up to the outer ring";
    EXPECT_NE(out.at(s.geometry.cx, s.geometry.cy - 10), marker) << "not inside the inner ring";
}

TEST(CairoChart, BackgroundFollowsTheSizeAndTheChart) {
    CairoChart chart;
    chart.setSize(488, 429);
    chart.setChart(chartConfig(LissajousLR));
    // `prepare` lays out the scene without a surface, so the plot rectangle can be read before
    // anything is drawn.
    ASSERT_TRUE(chart.prepare());
    EXPECT_EQ(chart.scene().plotRect.right, 428);
    chart.setSize(600, 500);
    Surface big(600, 500);
    ASSERT_TRUE(chart.draw(big.s, nullptr, nullptr, 0));
    // The right margin stays 60 pixels: 488 - 60 is 428, and 600 - 60 is 540. There is no
    // `prepare` after the new size, so `draw` itself has to renew the scene.
    EXPECT_EQ(chart.scene().plotRect.right, 540);
    // The size stays the same here, so a background renewed on size changes alone would fail the
    // next checks.
    chart.setChart(chartConfig(PolarCircular));
    ASSERT_TRUE(chart.draw(big.s, nullptr, nullptr, 0));
    EXPECT_TRUE(chart.scene().polar);
    // Two frames of different pictures share everything outside the plot.
    Surface a(600, 500), b(600, 500);
    const double x1[] = {0.2}, y1[] = {0.5}, x2[] = {-0.4}, y2[] = {0.9};
    ASSERT_TRUE(chart.draw(a.s, x1, y1, 1));
    ASSERT_TRUE(chart.draw(b.s, x2, y2, 1));
    // Two sampled pixels stand for the shared area; a marker of the first frame left there in the
    // cached background would show up as a difference.
    EXPECT_EQ(a.at(10, 10), b.at(10, 10));
    EXPECT_EQ(a.at(300, 20), b.at(300, 20));
}

TEST(CairoChart, TextMeasuredAsALayoutBox) {
    const TextFont font{FontRole::TickLabel, "Arial", 8};
    const TextExtent empty = CairoChart::measureText(font, "");
    const TextExtent one = CairoChart::measureText(font, "0");
    const TextExtent four = CairoChart::measureText(font, "0.00");
    // Widths are compared with each other and the height only bounded, since exact figures depend
    // on the fonts installed.
    EXPECT_EQ(empty.width, 0);
    EXPECT_GT(one.width, 0);
    EXPECT_GT(four.width, one.width);
    EXPECT_GT(one.height, 8);
    EXPECT_LT(one.height, 16);
}

} // namespace
