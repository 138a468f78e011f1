/*
 * Checks the drawing of one-colour lines, stems and dots on a small canvas, along with the
 * row-by-row clips that limit them. The first tests fix the basics by hand: what a clip contains,
 * which pixels a line lights and which dot shape a position selects. Direct drawing then becomes
 * the reference for the batched classes, which are begun with a clip, collect shapes through add
 * and draw them in flush. Each comparison gives both sides the same random shapes on separate
 * canvases and expects identical pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graph/math/PixelRaster.h"

namespace {

// The sides differ, so an index that mixes up rows and columns lands on a different pixel.
constexpr int width = 40, height = 30;

struct Canvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(width * height, 0);
    // This takes the address of the vector's storage, so pixels must stay declared first: members
    // are initialised in declaration order. A copied Canvas would still have its surface point at
    // the original's pixels.
    PixelSurface surface{pixels.data(), width, height};
    // Anything other than 0 counts as lit, so tests must draw with a nonzero colour.
    int lit() const {
        int n = 0;
        for (uint32_t p : pixels)
            n += p != 0;
        return n;
    }
    bool at(int x, int y) const { return pixels[y * width + x] != 0; }
};

ClipSpans rectClip(IRect r) {
    ClipSpans clip;
    clipSpansFromRect(clip, r, width, height);
    return clip;
}

// Right and bottom are exclusive: the last lit pixel is in column 39 and row 4, giving 40 and 5.
// Row 3 is empty and row 2 has a gap at 6 to 8, so the full scan also shows that the bounding box
// alone does not decide membership.
TEST(GraphPixelRaster, ClipFromMaskKeepsEveryRunOfEveryRow) {
    std::vector<uint8_t> mask(width * height, 0);
    for (int x : {3, 4, 5, 9, 10}) // two runs on row 2
        mask[2 * width + x] = 1;
    mask[4 * width + 39] = 1; // a run at the right edge, two rows lower
    ClipSpans clip;
    clipSpansFromMask(clip, mask.data(), width, height);
    EXPECT_EQ(clip.top, 2);
    EXPECT_EQ(clip.bottom, 5);
    EXPECT_EQ(clip.left, 3);
    EXPECT_EQ(clip.right, 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(clip.contains(x, y), mask[y * width + x] != 0) << x << ", " << y;
}

TEST(GraphPixelRaster, RectClipIsCutToTheSurface) {
    const ClipSpans clip = rectClip(IRect{-5, -5, 100, 10});
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.right, width);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.bottom, 10);
    // Left equals right here, so the rectangle covers no column.
    EXPECT_TRUE(rectClip(IRect{10, 10, 10, 20}).empty());
}

struct LineCase {
    const char* name;
    FPoint a, b;
    std::vector<IPoint> pixels;
};

class GraphPixelRasterLine : public ::testing::TestWithParam<LineCase> {};

// The list must be the complete set without duplicates. Each listed pixel is checked, and the
// equal count then rules out extra ones.
TEST_P(GraphPixelRasterLine, LightsThePixelCentresAlongItsMajorAxis) {
    Canvas canvas;
    drawThinLine(canvas.surface, rectClip(IRect{0, 0, width, height}), GetParam().a, GetParam().b, 1u);
    for (const IPoint& p : GetParam().pixels)
        EXPECT_TRUE(canvas.at(p.x, p.y)) << p.x << ", " << p.y;
    EXPECT_EQ(canvas.lit(), static_cast<int>(GetParam().pixels.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphPixelRasterLine,
    ::testing::Values(
        LineCase{"integer ends are both lit", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        LineCase{"fractional ends light the centres between", {2.4f, 5}, {5.6f, 5}, {{3, 5}, {4, 5}, {5, 5}}},
        LineCase{"a half rounds up across", {3.5f, 2}, {3.5f, 4}, {{4, 2}, {4, 3}, {4, 4}}},
        LineCase{"either direction gives the same pixels",
                 {6, 5},
                 {2, 5},
                 {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        LineCase{
            "more rows than columns is row by row", {10, 1}, {11, 4}, {{10, 1}, {10, 2}, {11, 3}, {11, 4}}},
        LineCase{"a line between two centres lights nothing", {2.2f, 2.2f}, {2.8f, 2.8f}, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in parameter names, so spaces
        // become underscores. Two case names must still differ after this.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(GraphPixelRaster, LinesAndDotsStayInsideTheClip) {
    Canvas canvas;
    const ClipSpans clip = rectClip(IRect{10, 10, 20, 20});
    drawThinLine(canvas.surface, clip, FPoint{-1000, 15}, FPoint{1000, 15}, 1u);
    DotStamps stamps;
    // Without breaks there is a single cell, so one mask serves every position.
    stamps.masks.push_back(DotStamps::Mask{});
    stamps.masks[0].fill(0x7FF); // an 11 x 11 square
    stampDot(canvas.surface, clip, stamps, FPoint{10.5f, 10.5f}, 1u);
    // A NaN position must light nothing; any pixel it added would upset the exact count below.
    stampDot(canvas.surface, clip, stamps, FPoint{std::nanf(""), 12}, 1u);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas.at(x, y)) {
                EXPECT_TRUE(x >= 10 && x < 20 && y >= 10 && y < 20) << x << ", " << y;
            }
    // The line covers columns 10 to 19 of row 15. The dot reaches columns and rows 5 to 15, of
    // which 10 to 15 are inside, and 6 of those 36 pixels lie on the line: 10 + 36 - 6 = 40.
    EXPECT_EQ(canvas.lit(), 10 + 6 * 6 - 6); // the row of the line, the dot's quarter inside
}

TEST(GraphPixelRaster, DotCellsFollowTheBreaks) {
    DotStamps stamps;
    stamps.xBreaks = {0.25f, 0.75f};
    stamps.yBreaks = {0.5f};
    // Two x breaks make 3 columns and one y break makes 2 rows, hence 6 masks stored row by row.
    // Position (0.5, 0.5) is column 1 of row 1, index 1 * 3 + 1 = 4, whose tag is 5.
    stamps.masks.resize(6);
    for (size_t i = 0; i < stamps.masks.size(); ++i)
        stamps.masks[i][0] = static_cast<uint16_t>(i + 1);
    EXPECT_EQ((*stamps.maskFor(0.0f, 0.0f))[0], 1);
    EXPECT_EQ((*stamps.maskFor(0.25f, 0.0f))[0], 2); // a break belongs to the cell it opens
    EXPECT_EQ((*stamps.maskFor(0.9f, 0.49f))[0], 3);
    EXPECT_EQ((*stamps.maskFor(0.5f, 0.5f))[0], 5);
}

// Noting vertical stems per column must give exactly what drawing each one gives.
TEST(GraphPixelRaster, StemColumnsMatchLineByLineDrawing) {
    std::mt19937 rng(99);
    // The ranges reach past the canvas on each side, so some stems start or lie wholly outside the
    // clip.
    std::uniform_real_distribution<float> x(-3.0f, 43.0f), y(-8.0f, 38.0f);
    std::uniform_int_distribution<int> kind(0, 5);
    const ClipSpans clip = rectClip(IRect{4, 3, 36, 26});
    for (int round = 0; round < 50; ++round) {
        Canvas byLine, byColumn;
        StemColumns stems;
        stems.begin(byColumn.surface, clip, 7u);
        for (int i = 0; i < 60; ++i) {
            FPoint a{x(rng), y(rng)};
            const int k = kind(rng);
            if (k == 1) a.X = std::floor(a.X);        // integer columns
            if (k == 2) a.X = std::floor(a.X) + 0.5f; // halves
            if (k == 3) a.Y = 25.5f;                  // inside the last row
            // Kind 4 gives a slanted line, which add has to accept as well. The other kinds end at
            // y 26, the clip's exclusive bottom, so their lowest possible row is 25.
            const FPoint b = k == 4 ? FPoint{x(rng), y(rng)} : FPoint{a.X, 26.0f};
            drawThinLine(byLine.surface, clip, a, b, 7u);
            stems.add(a, b);
        }
        // Pixels are compared only after this call, since stems noted by add may not have been
        // drawn before it.
        stems.flush();
        ASSERT_EQ(byLine.pixels, byColumn.pixels) << "round " << round;
    }
}

TEST(GraphPixelRaster, DotCoverMatchesDotByDotStamping) {
    DotStamps stamps;
    stamps.xBreaks = {0.5f};
    stamps.yBreaks = {0.25f, 0.75f};
    for (int cell = 0; cell < 6; ++cell) { // a different shape per cell, the full 11 columns wide
        DotStamps::Mask mask{};
        for (int r = 0; r < DotStamps::size; ++r)
            mask[r] = static_cast<uint16_t>(((r + cell) % 3 == 0 ? 0x7FF : 0x0F0) >> (cell % 2));
        stamps.masks.push_back(mask);
    }
    std::vector<uint8_t> ring(width * height, 0); // a clip with holes, as the sector has
    // The circle has a radius of about 14.1 around (20, 15), and every seventh diagonal is
    // removed, which splits rows into several runs.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ring[y * width + x] = (x - 20) * (x - 20) + (y - 15) * (y - 15) < 200 && (x + y) % 7 != 0;
    ClipSpans sector;
    clipSpansFromMask(sector, ring.data(), width, height);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-8.0f, 48.0f), y(-8.0f, 38.0f);
    for (const ClipSpans* clip : {&sector}) {
        for (int round = 0; round < 40; ++round) {
            Canvas byDot, covered;
            DotCover cover;
            // Unlike StemColumns, this takes only the clip at the start; surface and colour are
            // given to flush.
            cover.begin(*clip);
            for (int i = 0; i < 30; ++i) {
                const FPoint p{x(rng), y(rng)};
                stampDot(byDot.surface, *clip, stamps, p, 9u);
                cover.add(stamps, p);
            }
            // Only the cover receives this dot, so the canvases can match only if a NaN position
            // contributes nothing.
            cover.add(stamps, FPoint{NAN, 3.0f});
            cover.flush(covered.surface, 9u);
            ASSERT_EQ(byDot.pixels, covered.pixels) << "round " << round;
        }
    }
    const ClipSpans rect = rectClip(IRect{0, 0, width, height});
    Canvas byDot, covered;
    DotCover cover;
    cover.begin(rect);
    // With a reach of 5 px around y 1, these dots run off the top, and those near 0 and 40 also
    // run off the sides.
    for (float px : {0.2f, 3.7f, 35.5f, 39.9f}) {
        stampDot(byDot.surface, rect, stamps, FPoint{px, 1.0f}, 9u);
        cover.add(stamps, FPoint{px, 1.0f});
    }
    cover.flush(covered.surface, 9u);
    EXPECT_EQ(byDot.pixels, covered.pixels);
}

TEST(GraphPixelRaster, LineCoverMatchesLineByLineDrawing) {
    std::vector<uint8_t> ring(width * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ring[y * width + x] = (x - 20) * (x - 20) + (y - 15) * (y - 15) < 220 && (x * y) % 5 != 1;
    ClipSpans sector;
    clipSpansFromMask(sector, ring.data(), width, height);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> x(-10.0f, 50.0f), y(-10.0f, 40.0f);
    for (int round = 0; round < 40; ++round) {
        Canvas byLine, covered;
        LineCover cover;
        cover.begin(sector);
        for (int i = 0; i < 25; ++i) {
            const FPoint a{x(rng), y(rng)}, b{x(rng), y(rng)};
            drawThinLine(byLine.surface, sector, a, b, 3u);
            cover.add(a, b);
        }
        // The reference never sees this line, so an infinite end has to leave the cover unchanged.
        cover.add(FPoint{INFINITY, 2.0f}, FPoint{3.0f, 4.0f});
        cover.flush(covered.surface, 3u);
        ASSERT_EQ(byLine.pixels, covered.pixels) << "round " << round;
    }
}

} // namespace
