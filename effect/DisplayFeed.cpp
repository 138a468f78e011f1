// The four graphs: their configuration, live mode, the display timer and the chart switch.
#include <cmath>

#include "effect/ComboEntries.h"
#include "effect/ModuleInstance.h"
#include "effect/PlugIn.h"
#include "effect/settings/PanelGeometry.h"
#include "effect/settings/SettingsRules.h"
#include "graph/ZRGraph2D.h"

namespace {

struct SeriesSetup {
    const char* name;
    int markerShape;
};
const SeriesSetup seriesSetups[4] = {{"RL", Dot}, {"SM", Dot}, {"LINEAR", Stem}, {"CIRCULAR", Stem}};
constexpr uint32_t panelBackColor = 0xFF373737;

// The two Lissajous charts differ only in their texts and ranges.
void configureLissajous(LumivectorGraph& g, const char* title, const char* xCaption, const char* yCaption,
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

} // namespace

void PlugIn::createGraphs(int width, int height) {
    const char* names[4] = {"Liss_LR", "Liss_SM", "Linear", "Circular"};
    LumivectorGraph** slots[4] = {&graphLR, &graphMS, &graphLinear, &graphCircular};
    for (int i = 0; i < 4; ++i) {
        LumivectorGraph* g =
            new LumivectorGraph(moduleInstance, names[i], dialog, width, graphHeightFor(height));
        *slots[i] = g;
        g->owner = this;
        g->style->marginBackColor = panelBackColor;
        g->drawMargins();
        g->style->axisBackColor = panelBackColor;
        g->redraw(false);
        if (g->hwnd) ShowWindow(g->hwnd, SW_HIDE);
    }

    configureLissajous(*graphLR, "Lissajous Left/Right", "Right", "Left", axisRanges[LissajousLR]);
    configureLissajous(*graphMS, "Lissajous Mid/Side", "Side", "Mid", axisRanges[LissajousMS]);

    const AxisRange& lin = axisRanges[PolarLinear];
    graphLinear->setCompactMargins();
    graphLinear->setAxisBands(20, 25, 25);
    graphLinear->setPointStyle();
    graphLinear->showGrid = 1;
    graphLinear->callPlotHook = 1;
    graphLinear->setCaptionText("Polar Linear", 1);
    graphLinear->setXRange(lin.xMin, lin.xMax);
    graphLinear->customXLabels = 1;
    graphLinear->appendAxisLabel("L", graphLinear->xMin);
    graphLinear->appendAxisLabel("C", 0.0);
    graphLinear->appendAxisLabel("R", graphLinear->xMax);
    graphLinear->setYRange(lin.yMin, lin.yMax);
    graphLinear->fastDrawing = 1;

    const AxisRange& circ = axisRanges[PolarCircular];
    graphCircular->setPointStyle();
    graphCircular->polar = 1;
    graphCircular->setCompactMargins();
    graphCircular->setPolarAngleRange(-45.0, 225.0);
    graphCircular->showGrid = 1;
    graphCircular->setCaptionText("Polar Circular", 1);
    graphCircular->showXLabels = 1;
    graphCircular->showYLabels = 0;
    graphCircular->showAxes = 0;
    graphCircular->callPlotHook = 1;
    graphCircular->customXLabels = 1;
    graphCircular->setXRange(circ.xMin, circ.xMax);
    graphCircular->appendAxisLabel("L", -axisRanges[PolarLinear].xMax);
    graphCircular->appendAxisLabel("C", 0.0);
    graphCircular->appendAxisLabel("R", axisRanges[PolarLinear].xMax);
    graphCircular->setYRange(circ.yMin, circ.yMax);
    graphCircular->fastDrawing = 1;
}

void PlugIn::start() {
    if (!onDialogThread()) return sendToDialog(panelRunStart, 0, 0);
    active = 1;
    {
        TryLockHolder hold(signal.bufferLock);
        signal.blockPos = 0;
        signal.fillCount = 0;
    }
    releaseDisplay();
    allocateDisplay();
    for (int type = 0; type < 4; ++type)
        if (LumivectorGraph* g = graphOf(type)) g->liveUpdate = 1;
    if (dialog) SetTimer(dialog, displayTimerId, displayPeriodMs, nullptr);
}

void PlugIn::stop() {
    if (!onDialogThread()) return sendToDialog(panelRunStop, 0, 0);
    if (dialog) KillTimer(dialog, displayTimerId);
    for (int type = 0; type < 4; ++type)
        if (LumivectorGraph* g = graphOf(type)) g->liveUpdate = 0;
    active = 0;
    refreshDisplay();
}

void PlugIn::allocateDisplay() {
    if (active != 1) return;
    if (!allocateBuffers(signal)) return;
    const int n = signal.bufferLength;
    // The audio thread may already collect into the new buffers; copy their zeros under the lock.
    TryLockHolder hold(signal.bufferLock);
    const double* xs[4] = {signal.rightBuffer, signal.sideBuffer, signal.angleBuffer, signal.angleBuffer};
    const double* ys[4] = {signal.leftBuffer, signal.midBuffer, signal.radiusBuffer, signal.radiusBuffer};
    for (int i = 0; i < 4; ++i) {
        LumivectorGraph* g = graphOf(i);
        if (!g) continue;
        g->addSeries(seriesSetups[i].name, n, 1.0f, seriesSetups[i].markerShape);
        if (g->seriesCount() > 0) g->setSeriesData(g->series[0], n, xs[i], ys[i]);
    }
}

void PlugIn::releaseDisplay() {
    releaseBuffers(signal);
    for (int type = 0; type < 4; ++type)
        if (LumivectorGraph* g = graphOf(type)) g->removeSeries(0);
}

void PlugIn::refreshDisplay() {
    RECT client = {0, 0, 0, 0};
    if (dialog) GetClientRect(dialog, &client);
    if (client.right <= client.left || client.bottom <= client.top) return;

    callHost(displayBegin, 0, 0);
    {
        // Our own exclusion as well as the host's bracket: a host that runs process anyway
        // only loses that block's collection instead of racing a reallocation.
        TryLockHolder hold(signal.bufferLock);
        const int n = signal.bufferLength;
        if (currentGraph && n > 0) {
            switch (chartType) {
            case LissajousLR:
                if (currentGraph->seriesCount() >= 1)
                    currentGraph->setSeriesData(currentGraph->series[0], n, signal.rightBuffer,
                                                signal.leftBuffer);
                break;
            case LissajousMS:
                currentGraph->setSeriesDataAt(0, signal.sideBuffer, signal.midBuffer, n);
                break;
            case PolarLinear:
            case PolarCircular:
                currentGraph->setSeriesDataAt(0, signal.angleBuffer, signal.radiusBuffer, n);
                break;
            default:
                break;
            }
        }
    }
    callHost(displayEnd, 0, 0);

    if (currentGraph && panelInSizeMove == 0) currentGraph->refresh();
}

void PlugIn::onDisplayTimer(UINT_PTR timerId) {
    if (timerId != displayTimerId) return;
    KillTimer(dialog, displayTimerId);
    refreshDisplay();
    // Re-arm only when no tick is already waiting, so refreshes never pile up.
    MSG waiting;
    if (!PeekMessageA(&waiting, dialog, WM_TIMER, WM_TIMER, PM_NOREMOVE))
        SetTimer(dialog, displayTimerId, displayPeriodMs, nullptr);
}

void PlugIn::applyChartType(int32_t type) {
    if (!acceptChartType(type) || type == chartType) return;
    LumivectorGraph* old = currentGraph;
    chartType = static_cast<ChartType>(type);
    currentGraph = graphOf(type);
    RECT client = {0, 0, 0, 0};
    if (dialog) GetClientRect(dialog, &client);
    if (currentGraph && currentGraph->hwnd) {
        SetWindowPos(currentGraph->hwnd, nullptr, 0, 0, client.right, graphHeightFor(client.bottom),
                     SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(currentGraph->hwnd, SW_SHOW);
    }
    refreshDisplay();
    if (old && old != currentGraph && old->hwnd) ShowWindow(old->hwnd, SW_HIDE);
    selectComboEntryByData(chartTypeCombo, type);
    notifyHost(settingChartType);
}
