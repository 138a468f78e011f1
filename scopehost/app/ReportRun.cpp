#include "scopehost/app/ReportRun.h"

#include <windows.h>

#include <cstdio>
#include <memory>

#include "scopehost/app/ReportInput.h"
#include "scopehost/app/TimelinePicture.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/Snapshot.h"
#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/PhaseReportText.h"
#include "scopehost/report/PhaseTimeline.h"
#include "scopehost/report/PhaseWindows.h"

namespace {

const size_t readFrames = 65536;
const double progressSeconds = 0.25;

int fail(const std::string& message) {
    printText(stderr, "lumivector-host: %s\n", message.c_str());
    return 1;
}

std::string inFolder(const std::string& folder, const char* file) {
    const char last = folder.empty() ? '\\' : folder[folder.size() - 1];
    return folder + (last == '\\' || last == '/' ? "" : "\\") + file;
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File createFile(const std::string& path) {
    return File(_wfopen(widen(path).c_str(), L"wb"));
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
    File f = createFile(path);
    if (!f || std::fwrite(text.data(), 1, text.size(), f.get()) != text.size() ||
        std::fclose(f.release()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

double now() {
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string chartPrefix(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "at-%.1fs", seconds);
    return text;
}

} // namespace

int runPhaseReport(HostOptions& options, PhaseReportRun& run) {
    const ReportOptions& settings = options.report;
    std::string error;
    ReportInput input;
    if (!input.open(options.wavPath, error)) return fail(error);
    if (!makeFolders(settings.folder, error)) return fail(error);
    printText(stdout, "report   %s: %s, %s\n", fullPath(options.wavPath).c_str(),
              describeWavFormat(input.format()).c_str(), clockText(input.seconds(), 1).c_str());
    std::fflush(stdout);

    const std::string csvPath = inFolder(settings.folder, "phase-report.csv");
    File csv = createFile(csvPath);
    if (!csv) return fail("cannot create " + csvPath);
    const std::string header = phaseCsvHeader();
    std::fputs(header.c_str(), csv.get());

    PhaseReportSettings reportSettings;
    reportSettings.threshold = settings.threshold;
    reportSettings.minSeconds = settings.minSeconds;
    PhaseReport report(reportSettings);
    PhaseWindowing windowing(input.format().sampleRate);
    PhaseTimeline timeline(timelinePlotWidth(), input.seconds());
    std::vector<double> left(readFrames), right(readFrames);
    std::vector<PhaseWindow> done;
    auto take = [&] {
        for (const PhaseWindow& w : done) {
            std::fputs(phaseCsvRow(w).c_str(), csv.get());
            report.add(w);
            timeline.add(w);
        }
        done.clear();
    };

    // 1. Every frame once, front to back.
    const double started = now();
    double lastProgress = started;
    const double total = static_cast<double>(std::max<int64_t>(1, input.frames()));
    for (;;) {
        size_t got = 0;
        if (!input.read(left.data(), right.data(), readFrames, got, error)) return fail(error);
        if (got == 0) break;
        windowing.feed(left.data(), right.data(), got, done);
        take();
        const double t = now();
        if (t - lastProgress >= progressSeconds) {
            lastProgress = t;
            const double audio = windowing.framesSeen() / input.format().sampleRate;
            std::fprintf(stderr, "\rreading  %3.0f%%  %.0fx real time ",
                         100.0 * windowing.framesSeen() / total, audio / (t - started));
            std::fflush(stderr);
        }
    }
    windowing.finish(done);
    take();
    report.finish();
    const double took = now() - started;
    if (std::ferror(csv.get()) || std::fclose(csv.release()) != 0) return fail("cannot write " + csvPath);
    const double audioSeconds = windowing.framesSeen() / input.format().sampleRate;
    if (lastProgress > started) std::fprintf(stderr, "\r%40s\r", ""); // the progress line goes
    std::printf("read     %s of audio in %.2f s (%.0fx real time)\n", clockText(audioSeconds, 1).c_str(),
                took, took > 0 ? audioSeconds / took : 0.0);

    // 2. The whole file and its passages, and the timeline.
    RecordingInfo info;
    info.name = options.wavPath;
    info.seconds = audioSeconds;
    info.sampleRate = input.format().sampleRate;
    info.channels = input.format().channels;
    const std::string jsonPath = inFolder(settings.folder, "phase-report.json");
    if (!writeText(jsonPath, phaseReportJson(info, report), error)) return fail(error);

    const ReportMoment moment = reportMoment(report);
    run.summary = phaseSummaryLines(info, report, moment);
    const std::string pngPath = inFolder(settings.folder, "phase-report.png");
    {
        GdiplusScope gdiplus;
        if (!gdiplus.running) return fail("GDI+ does not start");
        if (!writeTimelinePng(timeline, report, run.summary[0], pngPath, error)) return fail(error);
    }
    for (const std::string* path : {&csvPath, &jsonPath, &pngPath})
        printText(stdout, "wrote %s\n", fullPath(*path).c_str());
    std::fflush(stdout);

    // 3. The charts: at the worst passage's middle, or the loudest moment.
    if (options.at < 0) {
        options.at = moment.seconds;
    } else {
        run.summary.back() = "charts at " + clockText(options.at, 1) + ", as asked";
    }
    if (options.namePrefix.empty()) options.namePrefix = chartPrefix(options.at);
    options.snapshotDir = settings.folder;
    run.ran = true;
    return 0;
}

void printReportSummary(const PhaseReportRun& run, std::FILE* out) {
    if (!run.ran) return;
    for (const std::string& line : run.summary)
        printText(out, "%s\n", line.c_str());
}
