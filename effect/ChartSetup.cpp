/*
 * Configures a ZRGraph2D as one of the effect's four charts. configureChart picks the set-up for
 * the chart type, which writes margins, captions, ranges and labels at the base DPI, and
 * scaleChart then enlarges the pixel sizes if the DPI differs. The chartSetups table holds each
 * chart's default range; the range actually used comes from the caller.
 */
#include "effect/ChartSetup.h"

#include "effect/settings/PanelGeometry.h"
#include "graph/ZRGraph2D.h"

namespace {

constexpr double quarterPi = 0.7853981633974483;
constexpr double threeEighthsPi = 1.1780972450961724;
constexpr uint32_t panelBackColor = 0xFF373737;

// The two Lissajous charts differ only in their texts and ranges.
void configureLissajous(ZRGraph2D& g, const char* title, const char* xCaption, const char* yCaption,
                        const AxisRange& range) {
    g.setCompactMargins();
    g.setAxisBands(20, 25, 25);
    g.setPointStyle();
    g.showGrid = 1;
    g.callPlotHook = 1;
    g.setCaptionText(title, 1);
    g.setCaptionText(xCaption, 2);
    g.setCaptionText(yCaption, 4);
    g.setXRange(range.xMin, range.xMax);
    g.setYRange(range.yMin, range.yMax);
    g.style->xNumberFormat = 0;
    g.style->xDecimals = 2;
    g.style->yNumberFormat = 0;
    g.style->yDecimals = 2;
    g.fastDrawing = 1;
}

void configureLinear(ZRGraph2D& g, const AxisRange& range) {
    g.setCompactMargins();
    g.setAxisBands(20, 25, 25);
    g.setPointStyle();
    g.showGrid = 1;
    g.callPlotHook = 1;
    g.setCaptionText(chartTypeName(PolarLinear), 1);
    // The range has to be set before the labels, as "L" and "R" are placed at the graph's own xMin
    // and xMax.
    g.setXRange(range.xMin, range.xMax);
    g.customXLabels = 1;
    g.appendAxisLabel("L", g.xMin);
    g.appendAxisLabel("C", 0.0);
    g.appendAxisLabel("R", g.xMax);
    g.setYRange(range.yMin, range.yMax);
    g.fastDrawing = 1;
}

// "L" and "R" stand where the linear chart ends, inside the wider circular sector.
void configureCircular(ZRGraph2D& g, const AxisRange& range) {
    g.setPointStyle();
    g.polar = 1;
    g.setCompactMargins();
    g.setPolarAngleRange(-45.0, 225.0);
    g.showGrid = 1;
    g.setCaptionText(chartTypeName(PolarCircular), 1);
    g.showXLabels = 1;
    g.showYLabels = 0;
    g.showAxes = 0;
    g.callPlotHook = 1;
    g.customXLabels = 1;
    g.setXRange(range.xMin, range.xMax);
    // These positions come from the table and not from range. The linear chart ends at pi/4 (45
    // degrees) and the circular one by default at 3pi/8 (67.5 degrees), so the labels stand two
    // thirds of the way from the centre to each end.
    g.appendAxisLabel("L", -chartSetups[PolarLinear].range.xMax);
    g.appendAxisLabel("C", 0.0);
    g.appendAxisLabel("R", chartSetups[PolarLinear].range.xMax);
    g.setYRange(range.yMin, range.yMax);
    g.fastDrawing = 1;
}

// The bands and the polar chart's rings at dpi: the texts in them are in points and grow with it.
void scaleChart(ZRGraph2D& g, int dpi) {
    // Each size is scaled in place from its current value, so this may run only once after a
    // configuration: at 192 DPI a band of 25 becomes 50, and a second pass would make it 100. The
    // layout is computed again before anything is drawn with the new sizes.
    int* sizes[] = {&g.bands.topMargin,    &g.bands.bottomMargin,  &g.bands.leftMargin,
                    &g.bands.rightMargin,  &g.bands.topAxisBand,   &g.bands.bottomAxisBand,
                    &g.bands.leftAxisBand, &g.bands.rightAxisBand, &g.polarInnerRadius,
                    &g.polarOuterMargin};
    for (int* size : sizes)
        *size = scaledPixels(*size, dpi);
    g.computeLayout();
    g.drawMargins();
    g.redraw(false);
}

} // namespace

// Indexed by ChartType, so the rows must keep the order of the enum.
const ChartSetup chartSetups[chartTypeCount] = {
    {"Liss_LR", "RL", Dot, {-1.0, 1.0, -1.0, 1.0}},
    {"Liss_SM", "SM", Dot, {-1.0, 1.0, -1.0, 1.0}},
    {"Linear", "LINEAR", Stem, {-quarterPi, quarterPi, 0.0, 1.0}},
    {"Circular", "CIRCULAR", Stem, {-threeEighthsPi, threeEighthsPi, 0.0, 1.0}},
};

void paintChartBackground(ZRGraph2D& g) {
    g.style->marginBackColor = panelBackColor;
    g.drawMargins();
    g.style->axisBackColor = panelBackColor;
    g.redraw(false);
}

void configureChart(ZRGraph2D& g, ChartType chart, const AxisRange& range, int dpi) {
    switch (chart) {
    case LissajousLR:
        configureLissajous(g, chartTypeName(LissajousLR), "Right", "Left", range);
        break;
    case LissajousMS:
        configureLissajous(g, chartTypeName(LissajousMS), "Side", "Mid", range);
        break;
    case PolarLinear:
        configureLinear(g, range);
        break;
    case PolarCircular:
        configureCircular(g, range);
        break;
    }
    // At the base DPI the sizes already fit, so the scaling and its redraw are skipped.
    if (dpi != baseDpi) scaleChart(g, dpi);
}
