// The four graphs: their configuration, live mode, the display timer and the chart switch.
#include <cmath>

#include "effect/ChartSetup.h"
#include "effect/ComboEntries.h"
#include "effect/ModuleInstance.h"
#include "effect/PlugIn.h"
#include "effect/dsp/ChartPicture.h"
#include "effect/settings/PanelGeometry.h"
#include "effect/settings/SettingsRules.h"
#include "graph/ZRGraph2D.h"

// Runs in two passes: each graph is created and stored in its member first, and the charts are
// configured once all of them exist. The order of slots must agree with the ChartType values,
// because the same index picks the setup, the axis range and the cast type. Every window starts
// hidden; the constructor then shows the first one.
void PlugIn::createGraphs(int width, int height) {
    LumivectorGraph** slots[chartTypeCount] = {&graphLR, &graphMS, &graphLinear, &graphCircular};
    for (int i = 0; i < chartTypeCount; ++i) {
        LumivectorGraph* g = new LumivectorGraph(moduleInstance, chartSetups[i].graphName, dialog, width,
                                                 graphHeightFor(height, dpi));
        *slots[i] = g;
        g->owner = this;
        paintChartBackground(*g);
        if (g->hwnd) ShowWindow(g->hwnd, SW_HIDE);
    }
    for (int i = 0; i < chartTypeCount; ++i)
        configureChart(**slots[i], static_cast<ChartType>(i), axisRanges[i], dpi);
}

// From another thread this sends a message that makes panelProc call start again on the dialog's
// thread, and returns once that call is done.
void PlugIn::start() {
    if (!onDialogThread()) return sendToDialog(panelRunStart, 0, 0);
    // Must come before allocateDisplay, which returns at once unless active is 1.
    active = 1;
    allocateDisplay(); // collection restarts with the swap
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
    // The buffers are kept on a stop, so this last refresh still has a picture to show.
    refreshDisplay();
}

void PlugIn::allocateDisplay() {
    if (active != 1) return;
    const bool allocated = allocateBuffers(signal);
    // The old series go even when the allocation failed; the graphs then stay without one.
    for (int type = 0; type < 4; ++type)
        if (LumivectorGraph* g = graphOf(type)) g->removeSeries(0);
    if (!allocated) return;
    const int n = signal.bufferLength;
    // The shown picture's buffers are the display's own: their zeros until a picture completes.
    for (int i = 0; i < 4; ++i) {
        LumivectorGraph* g = graphOf(i);
        if (!g) continue;
        g->addSeries(chartSetups[i].seriesName, n, 1.0f, chartSetups[i].markerShape);
        const ChartPicture shown = chartPicture(signal, static_cast<ChartType>(i));
        if (g->seriesCount() > 0) g->setSeriesData(g->series[0], n, shown.x, shown.y);
    }
}

void PlugIn::releaseDisplay() {
    releaseBuffers(signal);
    for (int type = 0; type < 4; ++type)
        if (LumivectorGraph* g = graphOf(type)) g->removeSeries(0);
}

// Hands the latest picture to the visible graph only; the hidden ones get theirs when
// applyChartType brings them forward.
void PlugIn::refreshDisplay() {
    RECT client = {0, 0, 0, 0};
    if (dialog) GetClientRect(dialog, &client);
    // Without a dialog the rectangle stays all zero, so that case ends here too.
    if (client.right <= client.left || client.bottom <= client.top) return;

    // The latest whole picture, worked for this chart on the display's own buffers: no lock the
    // audio thread takes, so process never misses a block for it.
    showLatestPicture(signal, pictureStageFor(chartType));
    callHost(displayBegin, 0, 0);
    const int n = signal.bufferLength;
    if (currentGraph && n > 0) {
        switch (chartType) {
        case LissajousLR:
            // series[0] is read directly, hence the count check. Right is the x value and left the
            // y value, in the argument order allocateDisplay uses.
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
    // Outside the graph test, so each displayBegin is matched even when there was nothing to hand
    // over.
    callHost(displayEnd, 0, 0);

    // While the frame is being dragged the data is still delivered, but the redraw waits for a
    // refresh after the drag.
    if (currentGraph && panelInSizeMove == 0) currentGraph->refresh();
}

void PlugIn::onDisplayTimer(UINT_PTR timerId) {
    if (timerId != displayTimerId) return;
    // Stopped during the refresh, so the period counts from its end: a refresh of 60 ms puts the
    // ticks about 250 ms apart.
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
    // The type and currentGraph change together before refreshDisplay, which picks the buffers by
    // one and draws into the other.
    chartType = static_cast<ChartType>(type);
    currentGraph = graphOf(type);
    RECT client = {0, 0, 0, 0};
    if (dialog) GetClientRect(dialog, &client);
    if (currentGraph && currentGraph->hwnd) {
        // layoutPanel resizes only the visible graph, so this one may still have the size of an
        // earlier panel.
        SetWindowPos(currentGraph->hwnd, nullptr, 0, 0, client.right, graphHeightFor(client.bottom, dpi),
                     SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(currentGraph->hwnd, SW_SHOW);
    }
    refreshDisplay();
    // Hidden only after the new graph is shown and drawn, so the panel has no moment without a
    // chart.
    if (old && old != currentGraph && old->hwnd) ShowWindow(old->hwnd, SW_HIDE);
    selectComboEntryByData(chartTypeCombo, type);
    notifyHost(settingChartType);
}
