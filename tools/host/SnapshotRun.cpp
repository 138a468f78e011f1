/*
 * Pictures the charts one after another while the feeder plays on its own thread. For each chart
 * it moves the source, switches the chart, pumps messages until the effect has refreshed often
 * enough, then paints and saves the window. The first failure leaves the loop with its reason in
 * error, and playback is stopped on that path too.
 */
#include "tools/host/SnapshotRun.h"

#include <cstdio>

#include "effect/core/ChartType.h"
#include "effect/core/PropertyRecords.h"
#include "tools/core/TestSignals.h"
#include "tools/host/MessagePump.h"
#include "tools/hostlib/HostPaths.h"
#include "tools/hostlib/SlotCall.h"
#include "tools/hostlib/Snapshot.h"

namespace {

std::string joinPath(const std::string& folder, const char* file) {
    // An empty folder counts as ending in a separator, so the result is the bare file name and not
    // a path from the drive's root.
    const char last = folder.empty() ? '\\' : folder[folder.size() - 1];
    return folder + (last == '\\' || last == '/' ? "" : "\\") + file;
}

// Waits for the effect's own timer to refresh the chart just shown.
bool waitForRefreshes(HostSession& s, std::string& error) {
    // Taken after the seek and the chart switch, so earlier refreshes do not count.
    const int64_t before = s.gate.displayCount();
    const DWORD started = GetTickCount();
    // Pumping is what lets the window's timer messages through; a plain sleep here would hold them
    // back.
    const PumpResult r = pumpUntil(
        [&] {
            return s.gate.displayCount() - before >= refreshesPerChart &&
                   GetTickCount() - started >= minimumChartMs;
        },
        chartTimeoutMs);
    if (r == pumpDone) return true;
    if (r == pumpQuit)
        error = "stopped before the pictures were taken";
    else
        error = "the effect refreshed its display " + std::to_string(s.gate.displayCount() - before) +
                " times in " + std::to_string(chartTimeoutMs / 1000) + " s (" +
                std::to_string(refreshesPerChart) + " needed)";
    return false;
}

} // namespace

const char* chartFileName(int chartType) {
    switch (chartType) {
    case LissajousLR:
        return "lissajous-left-right.png";
    case LissajousMS:
        return "lissajous-mid-side.png";
    case PolarLinear:
        return "polar-linear.png";
    case PolarCircular:
        return "polar-circular.png";
    default:
        return "chart.png";
    }
}

int runHeadless(HostSession& s, AudioFeeder& feeder, const HostOptions& options) {
    std::string error;
    // Must live until the last PNG is saved, hence its place outside the loop.
    GdiplusScope gdiplus;
    if (!gdiplus.running) {
        std::fprintf(stderr, "lumivector-host: GDI+ does not start\n");
        return 1;
    }
    if (!makeFolders(options.snapshotDir, error) || !startPlayback(s, feeder, error)) {
        std::fprintf(stderr, "lumivector-host: %s\n", error.c_str());
        return 1;
    }
    int written = 0;
    for (int32_t chart = 0; chart < chartTypeCount; ++chart) {
        // Chart k sees the source from 4k s on: with the demo, its k-th part.
        const double at = options.report.chartsAt;
        // A moment chosen by the report is used for all the charts. A negative one means none was
        // chosen, and chart 2 then starts at 8 s.
        seekFeeding(feeder, at >= 0 ? at : chart * demoPartSeconds);
        // The slot takes the address of the value, not the value.
        hostlib::callSlot<void>(s.effect, hostlib::slotSetParameter, static_cast<int32_t>(chartTypeProperty),
                                static_cast<void*>(&chart), 0);
        if (!waitForRefreshes(s, error)) break;
        // Carries out pending painting now, so the picture shows the latest refresh.
        RedrawWindow(s.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const std::string path =
            joinPath(options.snapshotDir, (options.report.chartPrefix + chartFileName(chart)).c_str());
        int w = 0, h = 0;
        if (!saveClientPng(s.window, path, w, h, error)) break;
        std::printf("wrote %s (%dx%d, %s)\n", fullPath(path).c_str(), w, h, chartTypeName(chart));
        std::fflush(stdout);
        ++written;
    }
    stopPlayback(s, feeder);
    if (written < chartTypeCount) {
        std::fprintf(stderr, "lumivector-host: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
