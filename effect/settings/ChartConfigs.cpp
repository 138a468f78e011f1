/*
 * Combines fixed per-chart data with an axis range into the ChartConfig that a painter reads. The
 * chartSetups table holds the marker shapes and default ranges, chartCaptions supplies the texts,
 * and chartConfig merges both with the bands, labels and number formats chosen by chart type. The
 * one-argument overload takes the range from the table and passes it on. Nothing here keeps state:
 * each function reads constants and returns its result by value.
 */
#include "effect/settings/ChartConfigs.h"

namespace {

constexpr double quarterPi = 0.7853981633974483;
constexpr double threeEighthsPi = 1.1780972450961724;
constexpr int dotShape = 2, stemShape = 5; // the graph's MarkerShape

// The margins setCompactMargins gives a graph and the axis bands the charts ask for.
constexpr BandSizes compactBands(int bottomAxis, int leftAxis, int rightAxis) {
    BandSizes b;
    b.topMargin = 40;
    b.bottomMargin = 20;
    b.leftMargin = 35;
    b.rightMargin = 35;
    b.topAxisBand = 0;
    b.bottomAxisBand = bottomAxis;
    b.leftAxisBand = leftAxis;
    b.rightAxisBand = rightAxis;
    return b;
}

} // namespace

// Indexed by ChartType, so the rows must stay in the order of the enum. The x ranges of the two
// polar rows are angles in radians: 45 degrees to either side for the linear chart, 67.5 for the
// circular one.
const ChartSetup chartSetups[chartTypeCount] = {
    {"Liss_LR", "RL", dotShape, {-1.0, 1.0, -1.0, 1.0}},
    {"Liss_SM", "SM", dotShape, {-1.0, 1.0, -1.0, 1.0}},
    {"Linear", "LINEAR", stemShape, {-quarterPi, quarterPi, 0.0, 1.0}},
    {"Circular", "CIRCULAR", stemShape, {-threeEighthsPi, threeEighthsPi, 0.0, 1.0}},
};

ChartCaptions chartCaptions(ChartType chart) {
    switch (chart) {
    case LissajousMS:
        return {chartTypeName(LissajousMS), "Side", "Mid"};
    case PolarLinear:
        return {chartTypeName(PolarLinear), "", ""};
    case PolarCircular:
        return {chartTypeName(PolarCircular), "", ""};
    default:
        return {chartTypeName(LissajousLR), "Right", "Left"};
    }
}

ChartConfig chartConfig(ChartType chart, const AxisRange& range) {
    // Replaced before it is used as an index into chartSetups below; a value of 7, for example, is
    // drawn as LissajousLR.
    if (chart < 0 || chart >= chartTypeCount) chart = LissajousLR;
    ChartConfig c;
    c.style.marginBackColor = chartPanelBackColor;
    c.style.axisBackColor = chartPanelBackColor;
    const ChartCaptions captions = chartCaptions(chart);
    c.title = captions.title;
    c.xCaption = captions.xCaption;
    c.yCaption = captions.yCaption;
    c.xMin = range.xMin;
    c.xMax = range.xMax;
    c.yMin = range.yMin;
    c.yMax = range.yMax;
    c.showGrid = true;
    c.fastDrawing = true;
    c.markerShape = chartSetups[chart].markerShape;
    switch (chart) {
    case PolarLinear:
        c.bands = compactBands(20, 25, 25);
        c.customXLabels = true;
        // The end labels follow the caller's range here, so they stay at the ends of the axis
        // whatever range is passed.
        c.xLabels = {{"L", range.xMin}, {"C", 0.0}, {"R", range.xMax}};
        break;
    case PolarCircular: {
        // "L" and "R" stand where the linear chart ends, inside the wider circular sector.
        c.bands = compactBands(0, 0, 0);
        c.polar = true;
        c.polarStartDeg = -45.0;
        c.polarEndDeg = 225.0;
        c.polarInnerRadius = 15;
        c.polarOuterMargin = 15;
        c.showYLabels = false;
        c.showAxes = false;
        c.customXLabels = true;
        // Taken from the linear chart's table row and not from range, so a caller's own range does
        // not move these labels. With the default range they stand at 0.785 of 1.178, two thirds
        // of the way from the centre to either end.
        const double edge = chartSetups[PolarLinear].range.xMax;
        c.xLabels = {{"L", -edge}, {"C", 0.0}, {"R", edge}};
        break;
    }
    default: // the two Lissajous charts differ only in their texts and ranges
        c.bands = compactBands(20, 25, 25);
        c.style.xNumberFormat = 0;
        c.style.xDecimals = 2;
        c.style.yNumberFormat = 0;
        c.style.yDecimals = 2;
        break;
    }
    return c;
}

ChartConfig chartConfig(ChartType chart) {
    // The bounds check is needed here as well, because the table is read before the other overload
    // gets to replace an unknown chart.
    return chartConfig(chart, chartSetups[chart >= 0 && chart < chartTypeCount ? chart : LissajousLR].range);
}
