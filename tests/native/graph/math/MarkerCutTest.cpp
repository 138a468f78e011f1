/*
 * Checks how markers are limited to a box slightly larger than the plot. Dots are simply shown or
 * not, whereas vertical stems are shortened in place to the part within the box or reported as not
 * visible. Both kinds of test share one constant box, and both include infinite and NaN
 * coordinates.
 */
#include "graph/math/MarkerCut.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The plot (40, 10)-(440, 210) widened by 5 px.
const ClipBox box = clipBoxAround(IRect{40, 10, 440, 210}, 5.0f);

} // namespace

TEST(GraphMarkerClip, BoxIsThePlotWidenedByTheReach) {
    EXPECT_EQ(35.0f, box.left);
    EXPECT_EQ(5.0f, box.top);
    EXPECT_EQ(445.0f, box.right);
    EXPECT_EQ(215.0f, box.bottom);
}

// The edges count as inside: (35, 5) and (445, 215) are the box's own corners, while 34.9 and
// 215.1 fall just outside.
TEST(GraphMarkerClip, DotsShowOnlyWithinTheBox) {
    struct Case {
        FPoint p;
        bool shows;
    } cases[] = {
        {{100, 100}, true},    {{35, 5}, true},        {{445, 215}, true},
        {{34.9f, 100}, false}, {{100, 215.1f}, false}, {{100, -1e30f}, false},
        {{100, inf}, false},   {{nan, 100}, false},    {{100, nan}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shows, dotReachesClip(c.p, box)) << c.p.X << "," << c.p.Y;
}

// Only the parts beyond 5 and 215 are cut, so a stem from -1e9 to 210 becomes 5 to 210. A stem
// from 300 to 220 has both ends below 215 and is dropped.
TEST(GraphMarkerClip, StemsAreCutToTheBoxHeight) {
    struct Case {
        float y, endY;
        bool shows;
        float cutY, cutEndY;
    } cases[] = {
        {50, 210, true, 50, 210},    // inside: untouched
        {-1e9f, 210, true, 5, 210},  // from far above
        {-inf, 210, true, 5, 210},   // from infinity
        {1e9f, 210, true, 215, 210}, // from far below, up to the bottom edge
        {-1e9f, 1e9f, true, 5, 215}, // through the whole plot
        {-1e9f, -20, false, 0, 0},   // wholly above
        {300, 220, false, 0, 0},     // wholly below
        {nan, 210, false, 0, 0},     {50, nan, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " to " << c.endY);
        FPoint p{100, c.y};
        float endY = c.endY;
        ASSERT_EQ(c.shows, cutStemToClip(p, endY, box));
        // For a dropped stem the zeros in the table mean nothing, so the coordinates left behind
        // are not compared.
        if (!c.shows) continue;
        EXPECT_EQ(100.0f, p.X);
        EXPECT_EQ(c.cutY, p.Y);
        EXPECT_EQ(c.cutEndY, endY);
    }
}

// The stem's height, 50 to 210, lies within the box, which leaves x alone to decide: 34 is left of
// 35 and 446 is right of 445.
TEST(GraphMarkerClip, StemsBesideTheBoxAreDropped) {
    for (float x : {34.0f, 446.0f, inf, nan}) {
        FPoint p{x, 50};
        float endY = 210;
        EXPECT_FALSE(cutStemToClip(p, endY, box)) << x;
    }
}
