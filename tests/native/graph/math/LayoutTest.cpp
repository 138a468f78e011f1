/*
 * Checks how layoutCorners cuts a client rectangle into nine four-cornered regions: the plot, four
 * axis bands around it and four margins outside. The layout helper collects the corners by region
 * index, and the tests compare them point by point or through their areas. The axis bands are
 * trapezoids that share their slanted sides, so a band's corners depend on its neighbours' sizes
 * as well as its own.
 */
#include "graph/math/Layout.h"

#include <gtest/gtest.h>

namespace {

struct Corners {
    IPoint c[LayoutRegionCount][4];
};

Corners layout(const IRect& client, const BandSizes& bands) {
    Corners out;
    layoutCorners(client, bands, out.c);
    return out;
}

// The expected corners are taken as a reference to an array of exactly four, so a braced list can
// be passed directly. Order counts, because corner i is compared with corner i.
void expectCorners(const IPoint actual[4], const IPoint (&expected)[4]) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << "corner " << i + 1;
        EXPECT_EQ(actual[i].y, expected[i].y) << "corner " << i + 1;
    }
}

// Twice the signed area of a polygon (shoelace).
long long doubleArea(const IPoint p[4]) {
    long long a = 0;
    for (int i = 0; i < 4; ++i) {
        const IPoint& u = p[i];
        const IPoint& v = p[(i + 1) % 4];
        a += static_cast<long long>(u.x) * v.y - static_cast<long long>(v.x) * u.y;
    }
    return a;
}

// Together these bands give the plot's insets: 35 + 25 = 60 at the left and right, 40 + 0 at the
// top and 20 + 20 = 40 at the bottom.
BandSizes effectBands() { // compact margins, then axis bands 20, 25, 25 (top 0)
    BandSizes b;
    b.topMargin = 40;
    b.bottomMargin = 20;
    b.leftMargin = 35;
    b.rightMargin = 35;
    b.topAxisBand = 0;
    b.bottomAxisBand = 20;
    b.leftAxisBand = 25;
    b.rightAxisBand = 25;
    return b;
}

BandSizes polarBands() { // compact margins, no inner bands
    BandSizes b = effectBands();
    b.bottomAxisBand = b.leftAxisBand = b.rightAxisBand = 0;
    return b;
}

TEST(GraphLayout, DefaultSizesOn400By300) {
    // The default sizes follow from the corners: margins of 30, and 20 at the right, with axis
    // bands of 50. The plot therefore ends at 400 - 20 - 50 = 330 across and 300 - 30 - 50 = 220
    // down.
    const Corners l = layout(IRect{0, 0, 400, 300}, BandSizes{});
    expectCorners(l.c[PlotRegion], {{80, 80}, {330, 80}, {330, 220}, {80, 220}});
    expectCorners(l.c[TopAxisRegion], {{30, 30}, {380, 30}, {330, 80}, {80, 80}});
    expectCorners(l.c[TopMarginRegion], {{0, 0}, {400, 0}, {400, 30}, {0, 30}});
    expectCorners(l.c[BottomMarginRegion], {{0, 270}, {400, 270}, {400, 300}, {0, 300}});
    expectCorners(l.c[LeftMarginRegion], {{0, 30}, {30, 30}, {30, 270}, {0, 270}});
    expectCorners(l.c[RightMarginRegion], {{380, 30}, {400, 30}, {400, 270}, {380, 270}});
    expectCorners(l.c[BottomAxisRegion], {{30, 270}, {380, 270}, {330, 220}, {80, 220}});
    expectCorners(l.c[LeftAxisRegion], {{30, 30}, {80, 80}, {80, 220}, {30, 270}});
    expectCorners(l.c[RightAxisRegion], {{330, 80}, {380, 30}, {380, 270}, {330, 220}});
}

TEST(GraphLayout, PlotAreaOfTheEffectsCharts) {
    // The last rectangle does not start at the origin, so it shows that insets are taken from the
    // client's own edges.
    const IRect clients[] = {{0, 0, 488, 429}, {0, 0, 600, 470}, {10, 20, 310, 220}};
    for (const IRect& r : clients) {
        SCOPED_TRACE(testing::Message()
                     << "client " << r.left << "," << r.top << "-" << r.right << "," << r.bottom);
        const Corners cart = layout(r, effectBands());
        expectCorners(cart.c[PlotRegion], {{r.left + 60, r.top + 40},
                                           {r.right - 60, r.top + 40},
                                           {r.right - 60, r.bottom - 40},
                                           {r.left + 60, r.bottom - 40}});
        EXPECT_EQ(doubleArea(cart.c[TopAxisRegion]), 0) << "a top band of 0 covers no pixels";

        const Corners polar = layout(r, polarBands());
        expectCorners(polar.c[PlotRegion], {{r.left + 35, r.top + 40},
                                            {r.right - 35, r.top + 40},
                                            {r.right - 35, r.bottom - 20},
                                            {r.left + 35, r.bottom - 20}});
        // Without inner bands the inner and outer edges of each trapezoid coincide, so its area is
        // exactly 0 and no tolerance is needed.
        for (int region = TopAxisRegion; region <= RightAxisRegion; ++region)
            EXPECT_EQ(doubleArea(polar.c[region]), 0) << "inner band " << region << " is empty";
    }
}

TEST(GraphLayout, NineRegionsTileTheClientArea) {
    const struct {
        IRect client;
        BandSizes bands;
    } cases[] = {{{0, 0, 400, 300}, BandSizes{}},
                 {{0, 0, 488, 429}, effectBands()},
                 {{0, 0, 488, 429}, polarBands()},
                 {{5, 7, 905, 612}, BandSizes{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "client width " << c.client.right - c.client.left);
        const Corners l = layout(c.client, c.bands);
        long long total = 0;
        for (int region = 0; region < LayoutRegionCount; ++region) {
            const long long a = doubleArea(l.c[region]); // the winding rule fills either orientation
            // Regions list their corners in different directions, the top axis band clockwise on
            // screen and the bottom one the other way, so signed areas would cancel out. The
            // absolute values must add up to twice the client area, for 400 x 300 that is 240000.
            total += a < 0 ? -a : a;
        }
        const long long w = c.client.right - c.client.left, h = c.client.bottom - c.client.top;
        EXPECT_EQ(total, 2 * w * h);
    }
}

} // namespace
