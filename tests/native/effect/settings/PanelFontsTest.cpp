/*
 * Checks how a font face and height are chosen for the panel, and where a sample count belongs
 * among the offered ones. The font choice asks its questions through two callbacks, one for
 * whether a face is installed and one for whether it fits at a height, so the tests need no real
 * fonts. They answer from sets or constants and record what was asked, which shows the order and
 * the limits of the search as well as its result.
 */
#include "effect/settings/PanelFonts.h"
#include "effect/settings/SampleCounts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Matches the exact name, case included, and gives -1 for a name that is not listed, so callers
// must check the result before using it as a face.
int faceIndex(const char* name) {
    for (int f = 0; f < panelFaceCount; ++f)
        if (std::strcmp(panelFaceNames[f], name) == 0) return f;
    return -1;
}

TEST(EffectPanelFonts, ThePalatinoNamesComeFirst) {
    EXPECT_STREQ("Palatino", panelFaceNames[0]);
    EXPECT_STREQ("Palatino Linotype", panelFaceNames[1]);
    // The set drops repeated names, so equal sizes prove that no name is listed twice.
    std::set<std::string> names(panelFaceNames, panelFaceNames + panelFaceCount);
    EXPECT_EQ(static_cast<size_t>(panelFaceCount), names.size());
}

// The choice by what a system has and what fits there.
TEST(EffectPanelFonts, TheFirstInstalledFaceThatFitsThenALowerHeight) {
    const int narrow = faceIndex("Liberation Sans Narrow");
    const int tahoma = faceIndex("Tahoma");
    // A missing name would put -1 into the cases below and make them meaningless, so the test
    // stops here.
    ASSERT_GE(narrow, 0);
    ASSERT_GE(tahoma, 0);
    struct Case {
        const char* what;
        std::set<int> installed;
        // A pair that is not in the set does not fit.
        std::set<std::pair<int, int>> fitting; // (face, height)
        // Height matters more than face: with face 0 fitting at 12 and the narrow face at 13, the
        // narrow face wins. When nothing fits, the answer is still usable: face 0 at the smallest
        // height.
        PanelFontChoice expect;
    } cases[] = {
        {"the face got fits", {}, {{0, 14}, {narrow, 14}}, {0, 14}},
        {"a listed face that fits", {tahoma, narrow}, {{narrow, 14}}, {narrow, 14}},
        {"the first of two that fit", {tahoma, narrow}, {{narrow, 14}, {tahoma, 14}}, {tahoma, 14}},
        {"not installed: not taken", {}, {{narrow, 14}}, {0, smallestPanelFontHeight}},
        {"every face before a lower height", {narrow}, {{0, 12}, {narrow, 13}}, {narrow, 13}},
        {"the face got at a lower height", {narrow}, {{0, 11}}, {0, 11}},
        {"nothing fits at all", {tahoma}, {}, {0, smallestPanelFontHeight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<int, int>> asked;
        const PanelFontChoice got = choosePanelFont([&](int face) { return c.installed.count(face) > 0; },
                                                    [&](int face, int height) {
                                                        asked.push_back({face, height});
                                                        return c.fitting.count({face, height}) > 0;
                                                    });
        EXPECT_EQ(c.expect.face, got.face);
        EXPECT_EQ(c.expect.height, got.height);
        for (const auto& a : asked) {
            // Face 0 is exempt because it may be tried without being reported as installed; the
            // first case expects it with an empty installed set.
            EXPECT_TRUE(a.first == 0 || c.installed.count(a.first)) << "asked about face " << a.first;
            EXPECT_LE(a.second, panelFontHeight);
            EXPECT_GE(a.second, smallestPanelFontHeight);
        }
    }
}

// At another DPI the heights tried scale with it: 14 down to 8 pixels at 96 DPI.
TEST(EffectPanelFonts, HeightsScaleWithTheDpi) {
    // The heights are 14 and 8 times dpi / 96, rounded: at 120 DPI, 14 gives 17.5 and so 18, and 8
    // gives 10.
    const struct {
        int dpi, full, smallest;
    } cases[] = {{96, 14, 8}, {120, 18, 10}, {144, 21, 12}, {192, 28, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(c.full, panelFontHeightAt(c.dpi));
        std::vector<int> heights;
        // Refusing every fit drives the search to its end, so the first and last heights asked
        // about show its whole range.
        const PanelFontChoice none = choosePanelFont([](int) { return false; },
                                                     [&](int, int height) {
                                                         heights.push_back(height);
                                                         return false;
                                                     },
                                                     c.dpi);
        // front() and back() are undefined on an empty vector, so this must stop the test.
        ASSERT_FALSE(heights.empty());
        EXPECT_EQ(c.full, heights.front());
        EXPECT_EQ(c.smallest, heights.back());
        EXPECT_EQ(c.smallest, none.height);
        const PanelFontChoice first =
            choosePanelFont([](int) { return false; }, [](int, int) { return true; }, c.dpi);
        EXPECT_EQ(c.full, first.height);
    }
}

TEST(EffectSampleCounts, OfferedIndexAndThePlaceOfACountOfItsOwn) {
    const struct {
        int32_t n;
        // position is where a count that is not offered would be inserted to keep ascending order:
        // 1000 goes to 3, just before 1024, and 16384 goes to 7, after the last offered count.
        int index, position;
    } cases[] = {{128, 0, 0},  {1024, 3, 3},  {8192, 6, 6},   {1, -1, 0},
                 {200, -1, 1}, {1000, -1, 3}, {16384, -1, 7}, {32768, -1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(c.index, offeredSampleCountIndex(c.n));
        if (c.index < 0) {
            EXPECT_EQ(c.position, sampleCountEntryPosition(c.n));
        }
    }
}

} // namespace
