#pragma once
// The four charts; the value indexes the graphs, the chart type list and the "Chart Type" property.

#include <cstdint>

enum ChartType : int32_t {
    LissajousLR = 0,
    LissajousMS = 1,
    PolarLinear = 2,
    PolarCircular = 3,
};

const int chartTypeCount = 4;

// "Lissajous Left/Right" .. "Polar Circular"; null outside 0..3.
const char* chartTypeName(int type);
