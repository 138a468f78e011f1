// Captions: slots, the 255-character cut, and where their pixels land in the back buffer.
#include <string>

#include "graph/Caption.h"
#include "tests/wine/common/GraphFixture.h"

namespace {

constexpr uint32_t margin = 0x414141;

} // namespace

using GraphCaption = GraphTest;

TEST_F(GraphCaption, SlotsOtherThanOneTwoAndFourChangeNothing) {
    auto graph = makeGraph();
    const PixelImage before = backBuffer(*graph);
    for (int slot : {0, 3, 5, 6, 8, -1, -4, 0x7FFFFFFF}) {
        SCOPED_TRACE(slot);
        graph->setCaptionText("Lissajous Left/Right", slot);
        for (const Caption* c : {graph->titleCaption, graph->xCaption, graph->yCaption}) {
            EXPECT_EQ(0, c->textLength);
            EXPECT_STREQ("", c->text);
        }
        EXPECT_EQ(before.pixels, backBuffer(*graph).pixels);
    }
}

TEST_F(GraphCaption, LongTextsKeepTheirFirst255Characters) {
    auto graph = makeGraph();
    std::string text(300, 'a');
    text[254] = 'z';
    text[255] = 'y';
    struct Slot {
        int slot;
        const Caption* caption;
    };
    for (const Slot& s : {Slot{1, graph->titleCaption}, Slot{2, graph->xCaption}, Slot{4, graph->yCaption}}) {
        SCOPED_TRACE(s.slot);
        graph->setCaptionText(text.c_str(), s.slot);
        EXPECT_EQ(255, s.caption->textLength);
        EXPECT_EQ(text.substr(0, 255), s.caption->text);
        EXPECT_EQ(L'z', s.caption->wideText[254]);
        EXPECT_EQ(L'\0', s.caption->wideText[255]);
    }
}

TEST_F(GraphCaption, CaptionsAreCentredInTheirBandsAndTheYCaptionReadsUpwards) {
    struct Case {
        const char* text;
        int slot;
        LayoutRegion band;
        bool vertical;
    };
    const Case cases[] = {
        {"Lissajous Left/Right", 1, TopMarginRegion, false},
        {"Right", 2, BottomMarginRegion, false},
        {"Left", 4, LeftMarginRegion, true},
        {"WWW....", 1, TopMarginRegion, false}, // heavy start, light end: shows the reading direction
        {"WWW....", 4, LeftMarginRegion, true},
    };
    const LayoutRegion margins[] = {TopMarginRegion, BottomMarginRegion, LeftMarginRegion, RightMarginRegion};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto graph = makeGraph(400, 300);
        graph->setCaptionText(c.text, c.slot);
        const RECT band = regionBox(*graph, c.band);
        const PixelImage image = backBuffer(*graph);
        const Ink ink = findInk(image, margin, band);
        ASSERT_GT(ink.count, 20);
        for (LayoutRegion other : margins) {
            if (other != c.band) {
                EXPECT_EQ(0, findInk(image, margin, regionBox(*graph, other)).count);
            }
        }
        EXPECT_GT(ink.left, band.left); // whole, not cut by the band's edges
        EXPECT_GT(ink.top, band.top);
        EXPECT_LT(ink.right, band.right);
        EXPECT_LT(ink.bottom, band.bottom);

        // Across the text the ink is centred; along it, a centred string inks up to 3 px after its
        // anchor under Wine (ink 238..266 for a string centred on 250).
        const double alongX = c.vertical ? 2.0 : 3.5, alongY = c.vertical ? 3.5 : 2.0;
        EXPECT_NEAR((band.left + band.right) / 2.0, ink.centreX(), alongX);
        EXPECT_NEAR((band.top + band.bottom) / 2.0, ink.centreY(), alongY);
        if (c.vertical) {
            EXPECT_GT(ink.height(), ink.width());
        } else {
            EXPECT_GT(ink.width(), ink.height());
        }

        // The heavy start of "WWW....": left of the middle for a horizontal caption, below it for the
        // upright one, which reads from bottom to top.
        if (c.text[0] == 'W') {
            if (c.vertical) {
                EXPECT_GT(ink.meanY(), ink.centreY() + 3);
            } else {
                EXPECT_LT(ink.meanX(), ink.centreX() - 3);
            }
        }
    }
}

TEST_F(GraphCaption, ACaptionMadeBeforeARelayoutDrawsIntoTheNewShape) {
    auto graph = makeGraph(400, 300);
    graph->setCaptionText("Lissajous Left/Right", 1);
    graph->setCaptionText("Left", 4);
    // The size handler lays out again and repaints the margins with the captions.
    SetWindowPos(graph->hwnd, nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
    const PixelImage image = backBuffer(*graph);
    ASSERT_EQ(600, image.width);
    const Ink title = findInk(image, margin, RECT{0, 0, 600, 30});
    const Ink left = findInk(image, margin, RECT{0, 30, 30, 370});
    ASSERT_GT(title.count, 20);
    ASSERT_GT(left.count, 20);
    EXPECT_NEAR(300, title.centreX(), 3.5);
    EXPECT_NEAR(15, title.centreY(), 2.0);
    EXPECT_NEAR(15, left.centreX(), 2.0);
    EXPECT_NEAR(200, left.centreY(), 3.5);
}

TEST_F(GraphCaption, CaptionsWithoutTextDrawNothingWhenTheMarginsAreRepainted) {
    auto graph = makeGraph(400, 300);
    graph->style->marginBackColor = 0xFF203040;
    graph->drawMargins();
    EXPECT_EQ(400 * 300 - 350 * 240, backBuffer(*graph).count(0x203040));
}
