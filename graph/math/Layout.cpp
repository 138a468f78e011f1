/*
 * Cuts a client rectangle into margins, axis bands and a plot by moving inward from its edges,
 * then writes each region's polygon from those shared coordinates so that neighbouring regions
 * meet on the same edge.
 */
#include "graph/math/Layout.h"

namespace {

void setCorners(IPoint out[4], IPoint a, IPoint b, IPoint c, IPoint d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

} // namespace

void layoutCorners(const IRect& client, const BandSizes& bands, IPoint corners[LayoutRegionCount][4]) {
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    const int tm = bands.topMargin, bm = bands.bottomMargin, lm = bands.leftMargin, rm = bands.rightMargin;
    const int ta = bands.topAxisBand, ba = bands.bottomAxisBand, la = bands.leftAxisBand,
              ra = bands.rightAxisBand;

    // Inner frame (inside the margins) and plot rectangle (inside all bands).
    const int fl = L + lm, ft = T + tm, fr = R - rm, fb = B - bm;
    // With a client from 0 to 400 across and the default sizes, fl is 30, pl 80, pr 330 and fr
    // 380.
    const int pl = fl + la, pt = ft + ta, pr = fr - ra, pb = fb - ba;

    // Top and bottom margins take the full width, corners included, so the side margins run only
    // from ft to fb.
    setCorners(corners[TopMarginRegion], {L, T}, {R, T}, {R, ft}, {L, ft});
    setCorners(corners[BottomMarginRegion], {L, fb}, {R, fb}, {R, B}, {L, B});
    setCorners(corners[LeftMarginRegion], {L, ft}, {fl, ft}, {fl, fb}, {L, fb});
    setCorners(corners[RightMarginRegion], {fr, ft}, {R, ft}, {R, fb}, {fr, fb});
    setCorners(corners[TopAxisRegion], {fl, ft}, {fr, ft}, {pr, pt}, {pl, pt});
    setCorners(corners[BottomAxisRegion], {fl, fb}, {fr, fb}, {pr, pb}, {pl, pb});
    setCorners(corners[LeftAxisRegion], {fl, ft}, {pl, pt}, {pl, pb}, {fl, fb});
    setCorners(corners[RightAxisRegion], {pr, pt}, {fr, ft}, {fr, fb}, {pr, pb});
    setCorners(corners[PlotRegion], {pl, pt}, {pr, pt}, {pr, pb}, {pl, pb});
}
