#include "scopehost/app/SnapshotRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "abi/PropertyRecords.h"
#include "scopehost/app/CaptionStrip.h"
#include "scopehost/app/MessagePump.h"
#include "scopehost/audio/TestSignals.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/PictureNames.h"
#include "scopehost/hostlib/SlotCall.h"
#include "scopehost/hostlib/Snapshot.h"

namespace {

int32_t sampleCount(HostSession& s) {
    int32_t samples = 0;
    if (hostlib::callSlot<int32_t>(s.effect, hostlib::slotGetParameter, static_cast<int32_t>(samplesProperty),
                                   static_cast<void*>(&samples)) != 1)
        return 0;
    return samples;
}

// -1 where the effect does not answer.
double smoothing(HostSession& s) {
    double smooth = -1;
    if (hostlib::callSlot<int32_t>(s.effect, hostlib::slotGetParameter, static_cast<int32_t>(smoothProperty),
                                   static_cast<void*>(&smooth)) != 1)
        return -1;
    return smooth;
}

// Audio fed before a moment: enough pictures of the current sample count for the smoothing to
// forget what came before (0.6 to the 10th is 0.6 %; a heavier smoothing needs more pictures for
// as little): a second at least, an hour at most.
double leadSecondsFor(HostSession& s, double rate) {
    const int32_t samples = sampleCount(s);
    const double smooth = smoothing(s);
    if (samples < 1 || rate <= 0) return minimumLeadSeconds;
    if (!(smooth < 1)) return maximumLeadSeconds;
    const double settled = 10.0 * std::log(0.6);
    const double count = smooth > 0.6 ? std::ceil(settled / std::log(smooth)) : 10.0;
    const double pictures = count * samples / rate;
    return pictures < minimumLeadSeconds   ? minimumLeadSeconds
           : pictures > maximumLeadSeconds ? maximumLeadSeconds
                                           : pictures;
}

// The audio of one picture at the current sample count.
double pictureSecondsFor(HostSession& s, double rate) {
    const int32_t samples = sampleCount(s);
    return samples < 1 || rate <= 0 ? 0.0 : samples / rate;
}

// Waits until the feeder has fed up to the asked moment.
bool waitForHold(AudioFeeder& feeder, double seconds, std::string& error) {
    const DWORD timeout = static_cast<DWORD>((seconds + 5.0) * 1000.0);
    const PumpResult r = pumpUntil([&] { return feeder.holding.load(); }, timeout);
    if (r == pumpDone) return true;
    error = r == pumpQuit ? "stopped before the pictures were taken"
                          : "the audio thread did not reach the moment";
    return false;
}

int32_t shownChart(HostSession& s) {
    int32_t chart = -1;
    hostlib::callSlot<int32_t>(s.effect, hostlib::slotGetParameter, static_cast<int32_t>(chartTypeProperty),
                               static_cast<void*>(&chart));
    return chart;
}

void setChart(HostSession& s, int32_t chart) {
    hostlib::callSlot<void>(s.effect, hostlib::slotSetParameter, static_cast<int32_t>(chartTypeProperty),
                            static_cast<void*>(&chart), 0);
}

// Shows the chart and waits for a refresh of the display after it: with the audio held, that
// refresh shows the held moment. A new chart is drawn at once, as the effect shows it on a
// switch; one shown already is drawn again at the next tick of the effect's timer.
bool showChartOfHeldMoment(HostSession& s, int32_t chart, std::string& error) {
    const int64_t before = s.gate.displayCount();
    setChart(s, chart);
    const PumpResult r = pumpUntil([&] { return s.gate.displayCount() > before; }, chartTimeoutMs);
    if (r == pumpDone) return true;
    error = r == pumpQuit
                ? "stopped before the pictures were taken"
                : "the effect did not refresh its display in " + std::to_string(chartTimeoutMs / 1000) + " s";
    return false;
}

// Each moment from a freshly started effect, fed from its lead on (never before `earliest`):
// the pictures are what a run that pictures that moment alone shows, whatever came before.
bool holdAtMoment(HostSession& s, AudioFeeder& feeder, double seconds, double earliest, bool first,
                  std::string& error) {
    const double rate = sourceRate(feeder.source);
    const double from = std::max(earliest, seconds - leadSecondsFor(s, rate));
    // At the very start the first whole picture is what the scope shows: its samples are fed.
    const double until = std::max(seconds, from + pictureSecondsFor(s, rate));
    if (!first) {
        hostlib::callSlot<void>(s.effect, hostlib::slotStop);
        hostlib::callSlot<void>(s.effect, hostlib::slotStart);
    }
    seekFeedingAndHold(feeder, from, until, true);
    if (first && !startPlayback(s, feeder, error)) return false;
    return waitForHold(feeder, until - from, error);
}

// One moment to picture: its charts (all, or the one of `chart`), fed from no earlier than
// `earliest`.
struct Shot {
    double seconds = 0;
    double earliest = 0;
    std::string prefix;
    std::vector<std::string> caption;
    int chart = -1; // an index into the charts; -1 all of them
};

// The four charts of each moment, the feeder held at it for all four.
bool pictureMoments(HostSession& s, AudioFeeder& feeder, const std::vector<PropertyChoice>& charts,
                    const std::vector<Shot>& moments, const std::string& folder,
                    std::vector<PendingFile>* pending, std::string& error) {
    // A chart other than the first one pictured is shown before it, so that every chart
    // pictured is a new one for the effect and is drawn at once.
    const size_t firstChart = moments.front().chart < 0 ? 0 : static_cast<size_t>(moments.front().chart);
    if (shownChart(s) == charts[firstChart].value)
        setChart(s, charts[firstChart == charts.size() - 1 ? 0 : charts.size() - 1].value);
    for (size_t m = 0; m < moments.size(); ++m) {
        if (!holdAtMoment(s, feeder, moments[m].seconds, moments[m].earliest, m == 0, error)) return false;
        const PictureStrip strip = captionStrip(moments[m].caption);
        for (size_t k = 0; k < charts.size(); ++k) {
            if (moments[m].chart >= 0 && static_cast<size_t>(moments[m].chart) != k) continue;
            const PropertyChoice& chart = charts[k];
            if (!showChartOfHeldMoment(s, chart.value, error)) return false;
            RedrawWindow(s.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            const std::string name = pictureFileName(moments[m].prefix, chart.text);
            const std::string path = joinPath(folder, name);
            int w = 0, h = 0;
            std::string part;
            if (!saveClientPng(s.window, path, w, h, error, pending ? &part : nullptr, &strip)) return false;
            const std::string what =
                " (" + std::to_string(w) + "x" + std::to_string(h) + ", " + chart.text + ")";
            if (pending)
                pending->push_back({part, path, name, what, static_cast<int>(m)});
            else
                printText(stdout, "wrote %s%s\n", fullPath(path).c_str(), what.c_str());
            std::fflush(stdout);
        }
    }
    return true;
}

} // namespace

std::vector<PropertyChoice> chartChoices(const std::vector<HostProperty>& properties) {
    std::vector<PropertyChoice> charts;
    for (const HostProperty& p : properties)
        if (p.index == chartTypeProperty && p.constraint == choiceConstraint) charts = p.choices;
    std::stable_sort(charts.begin(), charts.end(),
                     [](const PropertyChoice& a, const PropertyChoice& b) { return a.value < b.value; });
    return charts;
}

SIZE windowSizeForClient(HWND window, int width, int height) {
    RECT r = {0, 0, width, height};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE smallestWindow(HWND window) {
    // What the system itself asks before any resize; the effect fills in its own minimum.
    MINMAXINFO limits = {};
    limits.ptMinTrackSize.x = GetSystemMetrics(SM_CXMINTRACK);
    limits.ptMinTrackSize.y = GetSystemMetrics(SM_CYMINTRACK);
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return SIZE{limits.ptMinTrackSize.x, limits.ptMinTrackSize.y};
}

bool sizeForPictures(HWND window, int width, int height, std::string& error) {
    const SIZE outer = windowSizeForClient(window, width, height);
    const SIZE least = smallestWindow(window);
    if (outer.cx < least.cx || outer.cy < least.cy) {
        const SIZE frame = windowSizeForClient(window, 0, 0);
        error = "--size " + std::to_string(width) + "x" + std::to_string(height) +
                " is smaller than the effect's window can be (at least " +
                std::to_string(least.cx - frame.cx) + "x" + std::to_string(least.cy - frame.cy) + ")";
        return false;
    }
    SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The system keeps a window within what the screen can show: a picture never silently shrinks.
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    if (client.right != width || client.bottom != height) {
        error = "--size " + std::to_string(width) + "x" + std::to_string(height) +
                " does not fit on this screen (the window holds at most " +
                std::to_string(client.right < width ? client.right : width) + "x" +
                std::to_string(client.bottom < height ? client.bottom : height) + " here)";
        return false;
    }
    return true;
}

int runHeadless(HostSession& s, AudioFeeder& feeder, const HostOptions& options,
                std::vector<PendingFile>* pending, const std::vector<PictureMoment>* moments) {
    std::string error;
    GdiplusScope gdiplus;
    if (!gdiplus.running) {
        std::fprintf(stderr, "lumivector-host: GDI+ does not start\n");
        return 1;
    }
    if (!makeFolders(options.snapshotDir, error)) {
        printText(stderr, "lumivector-host: %s\n", error.c_str());
        return 1;
    }
    const std::vector<PropertyChoice> charts = chartChoices(s.properties);
    if (charts.empty()) {
        printText(stderr, "lumivector-host: the effect registered no \"Chart Type\" choices\n");
        return 1;
    }
    // A file shorter than one picture would loop inside it: no moment of it is pictured.
    const int32_t samples = sampleCount(s);
    if (feeder.source.wav && samples > 0 &&
        feeder.source.wav->layout.frames < static_cast<uint64_t>(samples)) {
        const WavLayout& layout = feeder.source.wav->layout;
        printText(stderr,
                  "lumivector-host: %s holds %llu samples (%.3f s), fewer than one picture of %d: set fewer "
                  "Samples (--set Samples=%llu) or give a longer file\n",
                  shownWavName(options).c_str(), static_cast<unsigned long long>(layout.frames),
                  static_cast<double>(layout.frames) / layout.format.sampleRate, static_cast<int>(samples),
                  static_cast<unsigned long long>(layout.frames));
        return 1;
    }
    if (smoothing(s) >= 1) {
        printText(stderr, "lumivector-host: Smooth=1 keeps the first picture for ever, and from the start it "
                          "is empty: the pictures need a smoothing below 1\n");
        return 1;
    }
    std::vector<Shot> shots;
    if (moments) {
        for (const PictureMoment& m : *moments)
            shots.push_back({m.seconds, 0.0, m.prefix, m.caption, -1});
    } else if (options.at >= 0.0) {
        // The scope as it shows when playback reaches the moment: fed up to it, then held while
        // each chart shows the same pictures.
        shots.push_back({options.at, 0.0, options.namePrefix, {}, -1});
    } else if (feeder.source.wav) {
        shots.push_back({defaultMomentSeconds, 0.0, options.namePrefix, {}, -1});
    } else {
        // A test signal from 4k s on for chart k: the demo's k-th part, and nothing of the one before.
        for (size_t k = 0; k < charts.size(); ++k) {
            const double part = static_cast<double>(k) * demoPartSeconds;
            shots.push_back({part + defaultMomentSeconds, part, options.namePrefix, {}, static_cast<int>(k)});
        }
    }
    if (shots.empty()) return 0;
    const bool done = pictureMoments(s, feeder, charts, shots, options.snapshotDir, pending, error);
    if (feeder.thread.joinable()) stopPlayback(s, feeder);
    if (!done) {
        if (error.empty()) error = "the pictures were not all taken";
        printText(stderr, "lumivector-host: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
