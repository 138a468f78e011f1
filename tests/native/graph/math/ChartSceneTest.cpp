/*
 * Builds whole chart scenes from the real chart configurations and checks the resulting list of
 * items: where ticks, grid lines, labels, captions, rings and spokes land, how they are clipped,
 * and in which order they are drawn. A fixed text measure takes the place of real fonts, so that
 * expected pixels can be worked out by hand. Most tests go through sceneOf and then pick items by
 * shape, layer or pen. placeMarkers and sectorMask work from a finished scene, so the scene has to
 * be built before they run. Screen y grows downwards throughout.
 */
#include "graph/math/ChartScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effect/settings/ChartConfigs.h"
#include "effect/settings/PanelGeometry.h"
#include "graph/math/LabelPlacement.h"

namespace {

// Six pixels a character and four of padding, twelve high: easy to follow by hand.
TextExtent fixedMeasure(const TextFont&, const std::string& text) {
    // A label's width follows from its length alone: "-1.00" is 5 * 6 + 4 = 34 wide and "0.00" is
    // 28, so centred on x = 60 the first one starts at 43.
    return TextExtent{6.0f * static_cast<float>(text.size()) + 4.0f, 12.0f};
}

// The default 488 x 429 is the chart area that the fixed pixel values in the tests below are
// worked out for.
ChartScene sceneOf(ChartType chart, int w = 488, int h = 429) {
    return buildChartScene(chartConfig(chart), w, h, fixedMeasure);
}

// Returns pointers into s.items in drawing order. They stay valid only as long as the scene lives,
// so the scene must be held in a variable by the caller.
std::vector<const SceneItem*> itemsOf(const ChartScene& s, SceneShape shape) {
    std::vector<const SceneItem*> found;
    for (const SceneItem& item : s.items)
        if (item.shape == shape) found.push_back(&item);
    return found;
}

// The first text that reads text (and has the alignment align, when one is given).
const SceneText* textOf(const ChartScene& s, const std::string& text, int align = -1) {
    // A null result means no such text. Callers that expect one assert on it before reading it,
    // and one test expects null to show that a label is absent.
    for (const SceneItem& item : s.items)
        if (item.shape == SceneShape::Text && item.text.text == text &&
            (align < 0 || item.text.align == align))
            return &item.text;
    return nullptr;
}

// The frame's pen: lines drawn with it are tick marks.
bool framePen(const ScenePen& p) {
    // Colour is what separates tick marks from grid lines, since both are items of shape Line; the
    // grid's pen is 0xFF5F5F5F.
    return p.color == 0xFFFFFFFF;
}

// The Lissajous and linear charts keep 60 px at each side and 40 px above and below: 488 - 60 =
// 428 and 429 - 40 = 389. The circular chart has no axis bands, so it keeps 35 px at the sides and
// 20 px below, which gives 453 and 409.
TEST(ChartScene, PlotRectOfEveryChart) {
    const struct {
        ChartType chart;
        IRect plot;
    } cases[] = {
        {LissajousLR, {60, 40, 428, 389}},
        {LissajousMS, {60, 40, 428, 389}},
        {PolarLinear, {60, 40, 428, 389}},
        {PolarCircular, {35, 40, 453, 409}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(chartTypeName(c.chart));
        const ChartScene s = sceneOf(c.chart);
        EXPECT_EQ(s.plotRect.left, c.plot.left);
        EXPECT_EQ(s.plotRect.top, c.plot.top);
        EXPECT_EQ(s.plotRect.right, c.plot.right);
        EXPECT_EQ(s.plotRect.bottom, c.plot.bottom);
    }
}

TEST(ChartScene, EachTickMarkOnItsPixel) {
    // Lissajous: 368 x 349 px for -1..1 on both axes; majors every 0.5, minors between them.
    const ChartScene s = sceneOf(LissajousLR);
    // An x mark is a vertical line, so equal X values at both ends tell it from a y mark. Point a
    // is the foot on the axis: at Y = 389 for x marks and at X = 60 for y marks.
    std::vector<FPoint> xMarks, yMarks;
    for (const SceneItem* line : itemsOf(s, SceneShape::Line)) {
        // The layer test leaves out lines drawn under the markers, which belong to the grid.
        if (!framePen(line->pen) || line->layer != SceneLayer::OverMarkers) continue;
        if (line->a.X == line->b.X)
            xMarks.push_back(line->a);
        else
            yMarks.push_back(line->a);
        EXPECT_EQ(line->clip, SceneClip::Plot);
    }
    // Majors -1.5 .. 1.5, then minors -1.75 .. 1.75: the marks past the plot are clipped away.
    const std::vector<float> xs = {-32, 60, 152, 244, 336, 428, 520, -78, 14, 106, 198, 290, 382, 474, 566};
    // A value v lands on 389 - (v + 1) / 2 * 349, so -1.5 gives 476.25 and -1.75 gives 519.875.
    // For x it is 60 + (v + 1) / 2 * 368, and -1.5 gives -32.
    const std::vector<float> ys = {476.25f,  389,      301.75f,  214.5f,   127.25f,
                                   40,       -47.25f,  519.875f, 432.625f, 345.375f,
                                   258.125f, 170.875f, 83.625f,  -3.625f,  -90.875f};
    // The sizes must match before the loop indexes both vectors with the same i.
    ASSERT_EQ(xMarks.size(), xs.size());
    ASSERT_EQ(yMarks.size(), ys.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(xMarks[i].X, xs[i]);
        EXPECT_FLOAT_EQ(xMarks[i].Y, 389);
        EXPECT_FLOAT_EQ(yMarks[i].X, 60);
        EXPECT_FLOAT_EQ(yMarks[i].Y, ys[i]);
    }
    // Majors are 5 px long, minors 4, pointing into the plot.
    for (const SceneItem* line : itemsOf(s, SceneShape::Line))
        if (framePen(line->pen) && line->a.X == line->b.X) {
            // Signed on purpose: the foot a has the larger Y, so a mark pointing down, out of the
            // plot, would give a negative length and match neither constant.
            const float length = line->a.Y - line->b.Y;
            EXPECT_TRUE(length == majorTickLength || length == minorTickLength) << length;
        }
}

TEST(ChartScene, GridLinesOnlyWhereTheirFootIsOnThePlot) {
    const ChartScene s = sceneOf(LissajousLR);
    int vertical = 0, horizontal = 0;
    for (const SceneItem* line : itemsOf(s, SceneShape::Line)) {
        if (line->layer != SceneLayer::UnderMarkers) continue;
        EXPECT_EQ(line->pen.color, 0xFF5F5F5Fu);
        if (line->a.X == line->b.X) {
            ++vertical;
            EXPECT_GE(line->a.X, 60);
            EXPECT_LE(line->a.X, 428);
            EXPECT_FLOAT_EQ(line->a.Y, 389);
            EXPECT_FLOAT_EQ(line->b.Y, 40);
        } else {
            ++horizontal;
        }
    }
    EXPECT_EQ(vertical, 9); // -1 .. 1 every 0.25
    EXPECT_EQ(horizontal, 9);
}

TEST(ChartScene, EachLabelsTextAnchorAndBox) {
    // The anchor is the point the text is aligned to, while left and top belong to the box that
    // comes out of it. "0.50" on the Mid/Side chart ends at 58 and is 28 wide, so it starts at 30;
    // its tick is at 389 - 0.75 * 349 = 127.25, and half the height of 12 above that is 121.25.
    const struct {
        ChartType chart;
        const char* text;
        float x, y;
        int align, lineAlign;
        float left, top;
    } cases[] = {
        // x labels hang 4 px below the plot, centred on their tick.
        {LissajousLR, "-1.00", 60, 393, AlignCenter, AlignNear, 43, 393},
        {LissajousLR, "0.00", 244, 393, AlignCenter, AlignNear, 230, 393},
        {LissajousLR, "1.00", 428, 393, AlignCenter, AlignNear, 414, 393},
        // y labels end 2 px left of the plot, centred on their tick's row.
        {LissajousMS, "0.50", 58, 121.25f, AlignFar, AlignNear, 30, 121.25f},
        {LissajousMS, "-1.00", 58, 383, AlignFar, AlignNear, 24, 383},
        // The linear chart: its own x labels and engineering y labels.
        {PolarLinear, "L", 60, 393, AlignCenter, AlignNear, 55, 393},
        {PolarLinear, "C", 244, 393, AlignCenter, AlignNear, 239, 393},
        {PolarLinear, "R", 428, 393, AlignCenter, AlignNear, 423, 393},
        {PolarLinear, "0.50", 58, 208.5f, AlignFar, AlignNear, 30, 208.5f},
        // The circular chart: just outside the outer ring, pointing away from the centre.
        {PolarCircular, "C", 244, 53.330624f, AlignCenter, AlignFar, 239, 41.330624f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(chartTypeName(c.chart)) + " " + c.text);
        // For the circular chart's "C" the outer ring's top is at 224 - 169 = 55. The label gap of
        // 4 is scaled to ring pixels, 4 * (169 - 15) / 369 = 1.67, which puts the anchor at 53.33
        // and the top of the text 12 higher.
        const ChartScene s = sceneOf(c.chart);
        // The alignment is part of the search because the same text can stand on both axes: "0.50"
        // is an x label as well as a y label on the Lissajous charts.
        const SceneText* t = textOf(s, c.text, c.align);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->font.role, FontRole::TickLabel);
        EXPECT_EQ(t->font.points, 8.0f);
        EXPECT_FLOAT_EQ(t->anchor.X, c.x);
        EXPECT_FLOAT_EQ(t->anchor.Y, c.y);
        EXPECT_EQ(t->align, c.align);
        EXPECT_EQ(t->lineAlign, c.lineAlign);
        EXPECT_FLOAT_EQ(t->left, c.left);
        EXPECT_FLOAT_EQ(t->top, c.top);
        EXPECT_FLOAT_EQ(t->right - t->left, t->extent.width);
        EXPECT_FLOAT_EQ(t->bottom - t->top, t->extent.height);
    }
}

TEST(ChartScene, PolarLabelsPointAwayFromTheCentre) {
    const ChartScene s = sceneOf(PolarCircular);
    const SceneText* l = textOf(s, "L");
    const SceneText* r = textOf(s, "R");
    ASSERT_TRUE(l && r);
    EXPECT_EQ(l->align, AlignFar);
    EXPECT_EQ(r->align, AlignNear);
    // The spare pixel leaves room for rounding; the gap of about 1.67 px already puts the labels
    // outside the ring.
    EXPECT_LT(l->right, s.geometry.cx - s.geometry.polarRadiusMax + 1);
    EXPECT_GT(r->left, s.geometry.cx + s.geometry.polarRadiusMax - 1);
    for (const SceneItem* item : itemsOf(s, SceneShape::Text))
        if (item->text.font.role == FontRole::TickLabel) {
            EXPECT_EQ(item->clip, SceneClip::Plot);
        }
    EXPECT_EQ(textOf(s, "0.00"), nullptr); // no y labels
}

TEST(ChartScene, NumericXLabelsThatWouldTouchAreLeftOut) {
    // 48 px of plot for -1..1, a label every 12 px, 28 to 34 px wide: a label shows only where
    // it starts right of the last one's end.
    ChartConfig c = chartConfig(LissajousLR);
    // The width is the plot's 48 px plus the 60 px kept at each side. "-1.00" covers 43 to 77, so
    // "-0.50" starting at 55 and "0.00" starting at 70 are dropped. "0.50" starts at 82 and is
    // drawn up to 110, which then hides "1.00" starting at 94.
    const ChartScene s = buildChartScene(c, 60 + 48 + 60, 429, fixedMeasure);
    std::vector<std::string> shown;
    for (const SceneItem* item : itemsOf(s, SceneShape::Text))
        if (item->text.font.role == FontRole::TickLabel && item->text.align == AlignCenter)
            shown.push_back(item->text.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"-1.00", "0.50"}));
}

TEST(ChartScene, CaptionsOnEveryChart) {
    // The title "Lissajous Left/Right" is 20 * 6 + 4 = 124 wide, so centred on 244 it covers 182
    // to 306. A y caption is turned by -90 degrees, which swaps its box: "Left" is 28 by 12 as
    // measured, but covers 12 px across and 28 px down, from 224.5 - 14 to 224.5 + 14.
    const struct {
        ChartType chart;
        const char* text;
        FontRole role;
        float x, y, rotation;
        float left, top, right, bottom;
    } cases[] = {
        {LissajousLR, "Lissajous Left/Right", FontRole::Title, 244, 14, 0, 182, 14, 306, 26},
        {LissajousLR, "Right", FontRole::Caption, 244, 413, 0, 227, 413, 261, 425},
        {LissajousLR, "Left", FontRole::Caption, 11.5f, 224.5f, -90, 11.5f, 210.5f, 23.5f, 238.5f},
        {LissajousMS, "Lissajous Mid/Side", FontRole::Title, 244, 14, 0, 188, 14, 300, 26},
        {LissajousMS, "Side", FontRole::Caption, 244, 413, 0, 230, 413, 258, 425},
        {LissajousMS, "Mid", FontRole::Caption, 11.5f, 224.5f, -90, 11.5f, 213.5f, 23.5f, 235.5f},
        {PolarLinear, "Polar Linear", FontRole::Title, 244, 14, 0, 206, 14, 282, 26},
        {PolarCircular, "Polar Circular", FontRole::Title, 244, 14, 0, 200, 14, 288, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(chartTypeName(c.chart)) + " " + c.text);
        const ChartScene s = sceneOf(c.chart);
        const SceneText* t = textOf(s, c.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->font.role, c.role);
        EXPECT_EQ(t->font.family, "Arial");
        EXPECT_EQ(t->font.points, 10.0f);
        EXPECT_FLOAT_EQ(t->anchor.X, c.x);
        EXPECT_FLOAT_EQ(t->anchor.Y, c.y);
        EXPECT_EQ(t->rotationDeg, c.rotation);
        EXPECT_FLOAT_EQ(t->left, c.left);
        EXPECT_FLOAT_EQ(t->top, c.top);
        EXPECT_FLOAT_EQ(t->right, c.right);
        EXPECT_FLOAT_EQ(t->bottom, c.bottom);
    }
    // The polar charts have a title only.
    for (ChartType chart : {PolarLinear, PolarCircular}) {
        // Tick labels are texts too, so the role decides what counts as a caption; the title is
        // the one expected here.
        int captions = 0;
        const auto scene =
            sceneOf(chart); // the range-for would free a temporary scene before its items are read
        for (const SceneItem* item : itemsOf(scene, SceneShape::Text))
            captions += item->text.font.role != FontRole::TickLabel;
        EXPECT_EQ(captions, 1);
    }
}

// The radius runs against the value: 0 is the outer ring at 169 and 1 the inner one at 15. A value
// of 0.25 therefore lies at 169 - 0.25 * 154 = 130.5, and 0.75 at 53.5.
TEST(ChartScene, PolarRingsAndSpokes) {
    const ChartScene s = sceneOf(PolarCircular);
    EXPECT_EQ(s.geometry.cx, 244);
    EXPECT_EQ(s.geometry.cy, 224);
    EXPECT_EQ(s.geometry.polarRadiusMin, 15);
    EXPECT_EQ(s.geometry.polarRadiusMax, 169);
    // Rings at radius values 0.25, 0.75 (minor), 0, 0.5, 1 (major): yMin outside, yMax inside.
    std::vector<float> radii;
    for (const SceneItem* arc : itemsOf(s, SceneShape::Arc)) {
        radii.push_back(arc->radius);
        EXPECT_EQ(arc->startDeg, 45.0f);
        EXPECT_EQ(arc->sweepDeg, -270.0f);
        EXPECT_EQ(arc->clip, SceneClip::Sector);
        EXPECT_EQ(arc->centre.X, 244.0f);
        EXPECT_EQ(arc->centre.Y, 224.0f);
    }
    // The order matters as well as the radii: the minor rings come first, so the major rings are
    // drawn over them.
    EXPECT_EQ(radii, (std::vector<float>{130.5f, 53.5f, 169, 92, 15}));
    // Spokes strictly inside the range: four minors, five majors; the middle one stands upright.
    const std::vector<const SceneItem*> spokes = itemsOf(s, SceneShape::Line);
    ASSERT_EQ(spokes.size(), 9u);
    // Four minor spokes come first, then the majors, so index 4 + 2 is the third of five majors,
    // the one at the middle of the range. Its a end is on the outer ring and its b end on the
    // inner one.
    const SceneItem* upright = spokes[4 + 2];
    EXPECT_NEAR(upright->a.X, 244, 1e-4);
    EXPECT_NEAR(upright->a.Y, 224 - 169, 1e-4);
    EXPECT_NEAR(upright->b.Y, 224 - 15, 1e-4);
    for (const SceneItem* spoke : spokes)
        EXPECT_EQ(spoke->clip, SceneClip::Sector);
    EXPECT_EQ(itemsOf(s, SceneShape::FillSector).size(), 1u);
    EXPECT_EQ(itemsOf(s, SceneShape::OutlineSector).size(), 1u);
    EXPECT_TRUE(itemsOf(s, SceneShape::OutlineRect).empty());
}

TEST(ChartScene, SectorMaskByPixelCentres) {
    const ChartScene s = sceneOf(PolarCircular);
    std::vector<uint8_t> mask;
    // The mask holds one byte per pixel, row after row, with s.width bytes in a row. Both rings
    // count as inside: straight up from the centre, distances 15 and 169 are in, while 14 and 170
    // are out. At the start angle of 45 degrees an offset of (80, 79) is still in, and (79, 81)
    // lies in the gap.
    sectorMask(s, mask);
    const struct {
        const char* name;
        int x, y;
        bool inside;
    } cases[] = {
        {"centre", 244, 224, false},
        {"just inside the inner ring", 244, 224 - 15, true},
        {"inside the inner ring", 244, 210, false},
        {"on the outer ring", 244, 224 - 169, true},
        {"past the outer ring", 244, 224 - 170, false},
        {"below the centre, the gap", 244, 324, false},
        {"left, on the axis", 144, 224, true},
        {"the start angle's edge", 244 + 80, 224 + 79, true},
        {"just past it", 244 + 79, 224 + 81, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mask[static_cast<size_t>(c.y) * s.width + c.x] != 0, c.inside);
    }
}

TEST(ChartScene, OrderOfAFrame) {
    // Background and grid under the markers; tick marks, frame, bands and labels over them.
    const ChartScene s = sceneOf(LissajousLR);
    // Neighbouring items of the same shape collapse into one entry, so the expected list shows the
    // order of the groups and does not depend on how many lines or labels a group has.
    std::vector<SceneShape> shapes;
    for (const SceneItem& item : s.items)
        if (shapes.empty() || shapes.back() != item.shape) shapes.push_back(item.shape);
    const std::vector<SceneShape> expected = {
        SceneShape::FillPolygon, SceneShape::Text,        SceneShape::FillRect,
        SceneShape::Line,        SceneShape::Markers,     SceneShape::Line,
        SceneShape::OutlineRect, SceneShape::FillPolygon, SceneShape::Text};
    EXPECT_EQ(shapes, expected);
    // Turns true at the Markers item, which itself belongs to the lower layer. Items before it
    // must be under the markers and items after it over them, with no mixing.
    bool over = false;
    for (const SceneItem& item : s.items) {
        if (item.shape == SceneShape::Markers) {
            EXPECT_EQ(item.layer, SceneLayer::UnderMarkers);
            over = true;
            continue;
        }
        EXPECT_EQ(item.layer, over ? SceneLayer::OverMarkers : SceneLayer::UnderMarkers);
    }
}

TEST(ChartScene, MarkerClip) {
    const ChartScene lr = sceneOf(LissajousLR);
    const ChartScene circular = sceneOf(PolarCircular);
    const ChartScene linear = sceneOf(PolarLinear);
    // Each row gives chart values, then the expected dots and the far ends of their stems, in
    // pixels. The scenes are held by reference, so lr, circular and linear must outlive the table.
    // A dot may lie a little outside the plot: 1.02 maps to 36.51, above the top edge at 40, and
    // is kept. For thinning, 0.004 is 0.004 * 184 = 0.74 px, less than sqrt(2). In the polar row
    // the value 1 is on the inner ring at 224 - 15 = 209, and its stem runs to 55.
    const struct {
        const char* name;
        const ChartScene& scene;
        std::vector<FPoint> data;
        std::vector<FPoint> points, ends;
    } cases[] = {
        {"a dot at the centre", lr, {{0, 0}}, {{244, 214.5f}}, {{244, 389}}},
        {"beyond the x range: cut", lr, {{1.5f, 0}}, {}, {}},
        {"far above the plot: past the clip", lr, {{0, 5}}, {}, {}},
        {"just above the plot: within a dot's reach", lr, {{0, 1.02f}}, {{244, 36.51f}}, {{244, 389}}},
        {"closer than sqrt(2) px to the last: thinned",
         lr,
         {{0, 0}, {0.004f, 0}},
         {{244, 214.5f}},
         {{244, 389}}},
        {"sorted by x",
         lr,
         {{0.5f, 0}, {-0.5f, 0}},
         {{152, 214.5f}, {336, 214.5f}},
         {{152, 389}, {336, 389}}},
        {"a stem far above: cut to the clip", linear, {{0, 9}}, {{244, 34}}, {{244, 389}}},
        {"a polar stem out to the outer ring", circular, {{0, 1}}, {{244, 209}}, {{244, 55}}},
        {"beyond the radius range: left out", circular, {{0, 1.5f}}, {}, {}},
        {"not a number: left out", circular, {{NAN, 0.5f}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> xs, ys;
        for (const FPoint& p : c.data) {
            xs.push_back(p.X);
            ys.push_back(p.Y);
        }
        MarkerFrame f;
        placeMarkers(c.scene, xs.data(), ys.data(), static_cast<int>(xs.size()), f);
        // An unexpected count must end the test here, because the loop reads the expected vectors
        // up to f.count.
        ASSERT_EQ(f.count, static_cast<int>(c.points.size()));
        for (int i = 0; i < f.count; ++i) {
            EXPECT_NEAR(f.points[i].X, c.points[i].X, 0.01);
            EXPECT_NEAR(f.points[i].Y, c.points[i].Y, 0.01);
            EXPECT_NEAR(f.stemEnds[i].X, c.ends[i].X, 0.01);
            EXPECT_NEAR(f.stemEnds[i].Y, c.ends[i].Y, 0.01);
        }
    }
}

// Every size from the module's smallest chart area up to 4K lays out whole: the plot inside the
// chart, every line and text inside it, labels apart, the rings inside the plot.
TEST(ChartScene, SizesFromTheMinimumUpTo4K) {
    // The first entry derives the smallest chart area from the panel's minimum size; the others
    // are fixed sizes up to 4K.
    const struct {
        int w, h;
    } sizes[] = {{minPanelWidth - 16, graphHeightFor(minPanelHeight - 39)},
                 {488, 429},
                 {1024, 719},
                 {1920, 1050},
                 {3840, 2130}};
    for (const auto& size : sizes)
        for (int chart = 0; chart < chartTypeCount; ++chart) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " + chartTypeName(chart));
            const ChartScene s = sceneOf(static_cast<ChartType>(chart), size.w, size.h);
            EXPECT_GE(s.plotRect.right - s.plotRect.left, 270);
            EXPECT_GE(s.plotRect.bottom - s.plotRect.top, 270);
            // Starts far left of any pixel, so the first x label passes. After that each label has
            // to start right of the previous one's end, which relies on the scene listing them
            // from left to right.
            float lastRight = -1e9f;
            int markers = 0;
            for (const SceneItem& item : s.items) {
                markers += item.shape == SceneShape::Markers;
                if (item.shape == SceneShape::Text) {
                    EXPECT_GE(item.text.left, 0);
                    EXPECT_LE(item.text.right, size.w);
                    EXPECT_GE(item.text.top, 0);
                    EXPECT_LE(item.text.bottom, size.h);
                    // Centred with the top at the anchor describes the labels below the plot. The
                    // circular chart's "C" is centred too but stands on its anchor, so it is not
                    // compared.
                    if (item.text.font.role == FontRole::TickLabel && item.text.align == AlignCenter &&
                        item.text.lineAlign == AlignNear) {
                        EXPECT_GT(item.text.left, lastRight);
                        lastRight = item.text.right;
                    }
                }
                if (item.shape == SceneShape::Line && item.layer == SceneLayer::UnderMarkers) {
                    // The half pixel allows for rounding at the plot's edges. The fmin and fmax
                    // calls make the check independent of which end of the line is a.
                    EXPECT_GE(std::fmin(item.a.X, item.b.X), s.plotRect.left - 0.5f);
                    EXPECT_LE(std::fmax(item.a.X, item.b.X), s.plotRect.right + 0.5f);
                    EXPECT_GE(std::fmin(item.a.Y, item.b.Y), s.plotRect.top - 0.5f);
                    EXPECT_LE(std::fmax(item.a.Y, item.b.Y), s.plotRect.bottom + 0.5f);
                }
                if (item.shape == SceneShape::Arc) {
                    // The topmost point of each ring must lie in the plot's height, for the
                    // smallest ring as well as the largest.
                    EXPECT_LE(item.centre.Y - item.radius, s.plotRect.bottom);
                    EXPECT_GE(item.centre.Y - item.radius, s.plotRect.top);
                }
            }
            EXPECT_EQ(markers, 1);
        }
}

// The margins need 60 + 60 px across and 40 + 40 px down, more than 100 x 60 offers. The scene
// then has no markers item, yet placeMarkers must still accept it and report a count of 0.
TEST(ChartScene, NoRoomForAPlotGivesMarginsOnly) {
    const ChartScene s = sceneOf(LissajousLR, 100, 60);
    for (const SceneItem& item : s.items)
        EXPECT_TRUE(item.shape == SceneShape::FillPolygon || item.shape == SceneShape::Text);
    MarkerFrame f;
    const float x = 0, y = 0;
    placeMarkers(s, &x, &y, 1, f);
    EXPECT_EQ(f.count, 0);
}

// 1e300 does not fit a float. In x it becomes infinity, while y is held at the largest finite
// float of the same sign.
TEST(ChartScene, DrawingCopiesSaturateY) {
    const double x[] = {1e300, 0.5}, y[] = {1e300, -1e300};
    float xs[2], ys[2];
    drawingCopies(x, y, 2, xs, ys);
    EXPECT_TRUE(std::isinf(xs[0]));
    EXPECT_EQ(xs[1], 0.5f);
    EXPECT_EQ(ys[0], 3.4028234663852886e38f);
    EXPECT_EQ(ys[1], -3.4028234663852886e38f);
}

} // namespace
