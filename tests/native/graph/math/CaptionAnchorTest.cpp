/*
 * Checks two text helpers against tables of worked cases. captionAnchor turns a band and a text's
 * measured size into the point to draw at, and copyCut copies a string up to a limit and returns
 * the number of characters copied. The anchors are halves and whole numbers, which floats hold
 * exactly, so they are compared without a tolerance.
 */
#include "graph/math/CaptionAnchor.h"
#include "graph/math/TextCut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The height is rounded up before it is halved: 14.2 becomes 15, so y is 15 - 7.5 = 7.5. A
// vertical caption is centred along y, and in a band 35 wide its x is 17.5 - 7.5 = 10.
TEST(GraphCaptionAnchor, CentredInItsBand) {
    const struct {
        const char* name;
        IRect box;
        float w, h;
        bool vertical;
        float x, y;
    } cases[] = {
        {"title", {0, 0, 400, 30}, 119.444f, 15, false, 200, 7.5f},
        {"height rounds up", {0, 0, 400, 30}, 50, 14.2f, false, 200, 7.5f},
        {"x caption", {0, 409, 488, 429}, 30, 12, false, 244, 413},
        {"odd sums keep the half", {0, 30, 401, 61}, 30, 12, false, 200.5f, 39.5f},
        {"y caption reads upwards", {0, 40, 35, 409}, 40, 15, true, 10, 224.5f},
        {"y caption, fractional height", {0, 40, 35, 409}, 40, 14.5f, true, 10, 224.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FPoint p = captionAnchor(c.box, c.w, c.h, c.vertical);
        EXPECT_EQ(p.X, c.x);
        EXPECT_EQ(p.Y, c.y);
    }
}

TEST(GraphTextCut, CopiesAtMostTheLimitAndAlwaysTerminates) {
    const std::string long300(300, 'a');
    const struct {
        const char* name;
        const char* src;
        int maxChars;
        const char* expected;
    } cases[] = {
        {"short text", "Left", 255, "Left"},
        {"exactly the limit", "abcd", 4, "abcd"},
        {"cut", "Lissajous", 4, "Liss"},
        {"null source", nullptr, 255, ""},
        {"empty", "", 255, ""},
        {"zero limit", "abc", 0, ""},
        {"negative limit", "abc", -3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char dst[16];
        // With this filler a missing terminator shows, as the text would run on into the x's.
        std::memset(dst, 'x', sizeof dst);
        const int n = copyCut(dst, c.src, c.maxChars);
        EXPECT_STREQ(dst, c.expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    }

    char caption[257];
    // 255 characters and their terminator take indices 0 to 255, so the mark at 256 must survive.
    caption[256] = '#';
    EXPECT_EQ(copyCut(caption, long300.c_str(), 255), 255);
    EXPECT_EQ(std::string(caption), long300.substr(0, 255));
    EXPECT_EQ(caption[256], '#');
    EXPECT_EQ(copyCut(nullptr, "abc", 3), 0);
}

} // namespace
