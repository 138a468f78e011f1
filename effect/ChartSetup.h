// The effect's four charts as it configures them: the one set-up, read by the effect and by the
// tests and benchmarks that need the effect's own charts. Window thread.
#pragma once

#include <cstdint>

#include "effect/settings/ChartConfigs.h"
#include "effect/settings/ChartType.h"
#include "effect/settings/PanelGeometry.h"

class ZRGraph2D;

// A new graph's look before its chart is configured: the panel's grey behind margins and axes.
void paintChartBackground(ZRGraph2D& g);

// Bands, captions, ranges, grid and labels of chart, with range as its axes. The bands are laid out
// at 96 DPI and scale with dpi, as the charts' texts in points do, so that every text keeps its room.
void configureChart(ZRGraph2D& g, ChartType chart, const AxisRange& range, int dpi = baseDpi);
