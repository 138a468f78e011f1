// Per-graph colours, fonts and number formats; the owner may write any field directly.
#pragma once

#include <cstdint>

struct GraphStyle {
    uint32_t marginBackColor = 0xFF414141; // outer bands; polar: plot area outside the sector
    uint32_t axisBackColor = 0xFF414141;   // inner bands (cartesian)
    uint32_t plotBackColor = 0xFF191919;
    uint32_t titleColor = 0xFFFFFFFF;
    uint32_t xCaptionColor = 0xFFFFFFFF;
    uint32_t yCaptionColor = 0xFFFFFFFF;
    char titleFontName[256] = "Arial";
    int titleFontSize = 10;
    char captionFontName[256] = "Arial";
    int captionFontSize = 10;
    uint32_t gridColor = 0xFF5F5F5F;
    float gridWidth = 1.0f;
    int gridDashStyle = 0;
    uint32_t frameColor = 0xFFFFFFFF;
    float frameWidth = 1.0f;
    wchar_t tickFontName[256] = L"Arial";
    int tickFontSize = 8;
    uint32_t tickColor = 0xFFFFFFFF;
    int xDecimals = 1;
    int yDecimals = 2;
    int xNumberFormat = 0; // Fixed
    int yNumberFormat = 2; // Engineering
};
