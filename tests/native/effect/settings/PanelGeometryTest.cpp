/*
 * Checks the arithmetic that lays out the panel: the smallest size it may be dragged to, where its
 * controls sit, how much height the graph gets, and how all of this scales with the DPI. The
 * functions under test take plain numbers and rectangles, so no window is created. At 96 DPI the
 * smallest panel is 436 by 421, and most expected rectangles here follow from those two numbers.
 * Calls that leave out the DPI expect the 96 DPI results.
 */
#include "effect/settings/PanelGeometry.h"

#include <gtest/gtest.h>

// Internal linkage in the global namespace, so that gtest finds them by argument lookup.
static bool operator==(const PanelRect& a, const PanelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets gtest print both rectangles when a comparison fails; the trace messages below use it too.
static ::std::ostream& operator<<(::std::ostream& os, const PanelRect& r) {
    return os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

// One drag step: the edge being pulled, the rectangle proposed by the drag, and the rectangle that
// must remain after limiting.
struct SizingCase {
    const char* what;
    int edge;
    PanelRect drag;
    PanelRect expected;
};

// Too small both ways: 300 wide, 300 high.
const PanelRect tiny = {100, 50, 400, 350};

// The edge decides which sides may give way. For tiny, the left becomes 400 - 436 = -36, the top
// 350 - 421 = -71, the right 100 + 436 = 536 and the bottom 50 + 421 = 471. A plain left or top
// drag corrects only its own side and leaves the other dimension short, while a plain right or
// bottom drag corrects both the right and the bottom. A corner corrects the two sides that meet
// there.
const SizingCase sizingCases[] = {
    {"top edge shrunk to 300 high moves the top, bottom stays",
     SizingTop,
     {100, 250, 700, 550},
     {100, 129, 700, 550}},
    {"right edge with height 400 moves the bottom to 421 high",
     SizingRight,
     {100, 50, 700, 450},
     {100, 50, 700, 471}},
    {"right edge too narrow moves the right", SizingRight, {100, 50, 500, 600}, {100, 50, 536, 600}},

    {"left: moves the left only", SizingLeft, tiny, {-36, 50, 400, 350}},
    {"right: moves right and bottom", SizingRight, tiny, {100, 50, 536, 471}},
    {"top: moves the top only", SizingTop, tiny, {100, -71, 400, 350}},
    {"top-left: moves top and left", SizingTopLeft, tiny, {-36, -71, 400, 350}},
    {"top-right: moves top and right", SizingTopRight, tiny, {100, -71, 536, 350}},
    {"bottom: moves right and bottom", SizingBottom, tiny, {100, 50, 536, 471}},
    {"bottom-left: moves bottom and left", SizingBottomLeft, tiny, {-36, 50, 400, 471}},
    {"bottom-right: moves right and bottom", SizingBottomRight, tiny, {100, 50, 536, 471}},

    {"left with only the height short changes nothing", SizingLeft, {100, 50, 700, 450}, {100, 50, 700, 450}},
    {"top with only the width short changes nothing", SizingTop, {100, 50, 400, 600}, {100, 50, 400, 600}},
    {"top-left with only the width short moves the left",
     SizingTopLeft,
     {100, 50, 400, 600},
     {-36, 50, 400, 600}},
    {"bottom-left with only the height short moves the bottom",
     SizingBottomLeft,
     {100, 50, 700, 450},
     {100, 50, 700, 471}},

    {"width 435 is too narrow", SizingRight, {0, 0, 435, 500}, {0, 0, 436, 500}},
    {"height 420 is too low", SizingBottom, {0, 0, 500, 420}, {0, 0, 500, 421}},
    {"436 by 421 is allowed", SizingBottomRight, {0, 0, 436, 421}, {0, 0, 436, 421}},
    {"436 wide, 420 high: only the height moves", SizingTopRight, {0, 0, 436, 420}, {0, -1, 436, 420}},
    {"435 wide, 421 high: only the width moves", SizingBottomLeft, {0, 0, 435, 421}, {-1, 0, 435, 421}},

    {"unknown edge 0 changes nothing", 0, tiny, tiny},
    {"unknown edge 9 changes nothing", 9, tiny, tiny},
};

TEST(EffectPanelGeometry, LimitPanelSizeByEdge) {
    for (const SizingCase& c : sizingCases) {
        SCOPED_TRACE(c.what);
        // limitPanelSize changes its argument in place, so each case works on a copy.
        PanelRect r = c.drag;
        limitPanelSize(c.edge, r);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(EffectPanelGeometry, LargeEnoughRectanglesAreLeftAloneOnEveryEdge) {
    // The first and last are exactly the minimum size, the last one away from the origin: 441 - 5
    // = 436 and 428 - 7 = 421. This catches a limit that looks at coordinates instead of
    // differences.
    const PanelRect sizes[] = {{0, 0, 436, 421}, {-20, -30, 1000, 900}, {5, 7, 441, 428}};
    // Counts through the edge codes as integers, which relies on them being consecutive from
    // SizingLeft to SizingBottomRight.
    for (int edge = SizingLeft; edge <= SizingBottomRight; ++edge) {
        for (const PanelRect& size : sizes) {
            SCOPED_TRACE(::testing::Message() << "edge " << edge << " rect " << size);
            PanelRect r = size;
            limitPanelSize(edge, r);
            EXPECT_EQ(r, size);
        }
    }
}

// The two client sizes differ by 112 in width and 41 in height, so the change in a placement shows
// which border the control follows.
struct PlacementCase {
    PanelControl control;
    ControlPlacement at600x500;
    ControlPlacement at488x459;
};

TEST(EffectPanelGeometry, ControlPlacementsFollowTheClientSize) {
    // Every y drops by 41, so all the controls keep their distance from the bottom. The first two
    // keep their x and so follow the left border; the other three lose 112 and follow the right
    // one. Widths and heights do not change.
    const PlacementCase cases[] = {
        {NormalizeButton, {10, 477, 65, 20}, {10, 436, 65, 20}},
        {ChartTypeCombo, {85, 475, 125, 100}, {85, 434, 125, 100}},
        {SamplesCombo, {510, 475, 80, 160}, {398, 434, 80, 160}},
        {SmoothingEdit, {460, 476, 40, 20}, {348, 435, 40, 20}},
        {SmoothingLabel, {397, 479, 60, 20}, {285, 438, 60, 20}},
    };
    // A control added to the enumeration without a row here stops the build.
    static_assert(sizeof cases / sizeof cases[0] == PanelControlCount, "one case per control");
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "control " << c.control);
        const ControlPlacement sizes[] = {panelControlPlacement(c.control, 600, 500),
                                          panelControlPlacement(c.control, 488, 459)};
        const ControlPlacement expected[] = {c.at600x500, c.at488x459};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(sizes[i].x, expected[i].x);
            EXPECT_EQ(sizes[i].y, expected[i].y);
            EXPECT_EQ(sizes[i].width, expected[i].width);
            EXPECT_EQ(sizes[i].height, expected[i].height);
        }
    }
}

TEST(EffectPanelGeometry, GraphTakesTheClientAboveTheStrip) {
    // The strip takes 30 pixels at 96 DPI, so 500 leaves 470; the result stops at 0 instead of
    // going negative.
    EXPECT_EQ(graphHeightFor(500), 470);
    EXPECT_EQ(graphHeightFor(459), 429);
    EXPECT_EQ(graphHeightFor(31), 1);
    // A minimized dialog reports an empty client area.
    EXPECT_EQ(graphHeightFor(30), 0);
    EXPECT_EQ(graphHeightFor(0), 0);
}

// Laid out at 96 DPI; at another DPI every size scales, rounded to the nearest pixel.
TEST(EffectPanelGeometry, EverySizeScalesWithTheDpi) {
    const struct {
        int dpi;
        PanelSize least, initial;
        // The client size is given in real pixels and is not scaled; only the offsets and control
        // sizes are. At 120 DPI the x offset of 90 becomes 113, so x is 900 - 113 = 787, and the
        // width of 80 becomes 100.
        ControlPlacement samplesAt900x800;
        // The strip is scaled and rounded before it is subtracted: at 120 DPI, 30 becomes 37.5 and
        // so 38, leaving 762.
        int graphAt800;
    } cases[] = {
        {96, {436, 421}, {500, 490}, {810, 775, 80, 160}, 770},
        {120, {545, 526}, {625, 613}, {787, 769, 100, 200}, 762},
        {144, {654, 632}, {750, 735}, {765, 762, 120, 240}, 755},
        {192, {872, 842}, {1000, 980}, {720, 750, 160, 320}, 740},
        {0, {436, 421}, {500, 490}, {810, 775, 80, 160}, 770}, // no DPI known: 96
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(c.least.width, minPanelSize(c.dpi).width);
        EXPECT_EQ(c.least.height, minPanelSize(c.dpi).height);
        EXPECT_EQ(c.initial.width, initialPanelSize(c.dpi).width);
        EXPECT_EQ(c.initial.height, initialPanelSize(c.dpi).height);
        const ControlPlacement p = panelControlPlacement(SamplesCombo, 900, 800, c.dpi);
        EXPECT_EQ(c.samplesAt900x800.x, p.x);
        EXPECT_EQ(c.samplesAt900x800.y, p.y);
        EXPECT_EQ(c.samplesAt900x800.width, p.width);
        EXPECT_EQ(c.samplesAt900x800.height, p.height);
        EXPECT_EQ(c.graphAt800, graphHeightFor(800, c.dpi));
        // With the top left corner at the origin, the corrected right and bottom equal the minimum
        // width and height.
        PanelRect r = {0, 0, 100, 100};
        limitPanelSize(SizingBottomRight, r, c.dpi);
        EXPECT_EQ(r, (PanelRect{0, 0, c.least.width, c.least.height}));
    }
    EXPECT_EQ(-113, scaledPixels(-90, 120)); // from the right edge: -112.5, away from zero
    EXPECT_EQ(18, scaledPixels(14, 120));    // 17.5 up
}

} // namespace
