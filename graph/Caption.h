// One single-line text centred in a margin band of its graph: the title, the x caption below the
// plot, or the y caption left of it, which reads from bottom to top. Window thread only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graph/GdiPlus.h"
#include "graph/math/ChartScene.h"

class Caption {
  public:
    // region is the graph's band wrapper; the caption follows its shape as the layout changes it.
    Caption(GraphRegion* region, const char* fontFamily, int fontSize, uint32_t color, int vertical);

    void setText(const char* newText); // cut to 255 characters
    // dc is the graph's back buffer. The box GDI+ gives the text in this caption's font, and the
    // text drawn where the chart description puts it (anchor and rotation), in its font and colour.
    TextExtent measure(HDC dc) const;
    void drawText(HDC dc, const SceneText& placed) const;

    int vertical = 0; // rotated by -90 degrees
    wchar_t fontName[256] = {0};
    int fontSize = 10;
    uint32_t textColor = 0xFFFFFFFF;
    char text[256] = {0};
    wchar_t wideText[256] = {0};
    int textLength = 0;
    GraphRegion* region = nullptr;
};
