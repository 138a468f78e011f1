// The effect's four charts as platform-free data: what the module's set-up of each graph leaves in
// it (bands, captions, ranges, grid, labels, colours), for any painter of the chart description.
// The module's graphs are configured from the same records (effect/ChartSetup.cpp).
#pragma once

#include <cstdint>

#include "effect/settings/ChartType.h"
#include "graph/math/ChartScene.h"

// Axis ranges given to the graphs at construction, by ChartType.
struct AxisRange {
    double xMin, xMax, yMin, yMax;
};

struct ChartSetup {
    const char* graphName;  // the graph's window title
    const char* seriesName; // its one series
    int markerShape;        // Dot for the Lissajous charts, Stem for the polar ones
    AxisRange range;
};
extern const ChartSetup chartSetups[chartTypeCount];

// The grey behind the margins and the axis bands, the panel's own.
constexpr uint32_t chartPanelBackColor = 0xFF373737;

// The caption texts of a chart: title, x caption, y caption ("" where it has none).
struct ChartCaptions {
    const char* title;
    const char* xCaption;
    const char* yCaption;
};
ChartCaptions chartCaptions(ChartType chart);

// The description's settings of chart with range as its axes (chartSetups[chart].range by
// default); an unknown chart gives the Lissajous Left/Right one.
ChartConfig chartConfig(ChartType chart, const AxisRange& range);
ChartConfig chartConfig(ChartType chart);
