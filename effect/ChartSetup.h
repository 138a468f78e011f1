// The effect's four charts as it configures them: the one set-up, read by the effect and by the
// tests and benchmarks that need the effect's own charts. Window thread.
#pragma once

#include <cstdint>

#include "effect/settings/ChartType.h"
#include "effect/settings/PanelGeometry.h"

class ZRGraph2D;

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

// A new graph's look before its chart is configured: the panel's grey behind margins and axes.
void paintChartBackground(ZRGraph2D& g);

// Bands, captions, ranges, grid and labels of chart, with range as its axes. The bands are laid out
// at 96 DPI and scale with dpi, as the charts' texts in points do, so that every text keeps its room.
void configureChart(ZRGraph2D& g, ChartType chart, const AxisRange& range, int dpi = baseDpi);
