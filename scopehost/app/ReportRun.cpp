#include "scopehost/app/ReportRun.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <thread>

#include "scopehost/app/ReportInput.h"
#include "scopehost/app/TimelinePicture.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"
#include "scopehost/hostlib/Snapshot.h"
#include "scopehost/report/MonoLoudness.h"
#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/PhaseReportText.h"
#include "scopehost/report/PhaseTimeline.h"
#include "scopehost/report/PhaseWindows.h"
#include "scopehost/report/SegmentedAnalysis.h"

namespace {

const double progressSeconds = 0.25;
// Threads measuring parts of a file at once. Under Wine a run with one takes some 34 MB, and each
// more some 0.9 MB of its own (its stacks) and 1.4 MB for each 44.1 kHz of the rate (the FFT's
// tables, the loudness meters, its windows waiting their turn): 25 MB of these keep a run under
// 64 MB, which makes eleven at 44.1 and 48 kHz, seven at 96 kHz, four at 192 kHz and one at
// 768 kHz. More than eleven make an hour a tenth faster at most.
const unsigned mostThreads = 11;
const double moreThreadsMb = 25, threadOwnMb = 0.9, threadMbPer44k = 1.4;

int measuringThreads(double rate) {
    const double each = threadOwnMb + threadMbPer44k * rate / 44100.0;
    const unsigned fit = 1 + static_cast<unsigned>(moreThreadsMb / each);
    return static_cast<int>(std::min({fit, mostThreads, std::max(1u, std::thread::hardware_concurrency())}));
}

std::string lastError;

int fail(const std::string& message) {
    lastError = message;
    printText(stderr, "lumivector-host: %s\n", message.c_str());
    return 1;
}

double now() {
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

const char* const jsonName = "phase-report.json";

// A small file's text, or "" (the earlier JSON: a few kilobytes).
std::string readSmallFile(const std::string& path) {
    HANDLE h = CreateFileW(systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string text(1 << 20, '\0');
    DWORD got = 0;
    if (!ReadFile(h, &text[0], static_cast<DWORD>(text.size()), &got, nullptr)) got = 0;
    CloseHandle(h);
    text.resize(got);
    return text;
}

// The names an earlier set in the folder lists in its JSON's "files".
std::vector<std::string> earlierSet(const std::string& folder) {
    std::vector<std::string> names;
    const std::string json = readSmallFile(joinPath(folder, jsonName));
    const size_t at = json.find("\"files\": [");
    if (at == std::string::npos) return names;
    const size_t end = json.find(']', at);
    for (size_t i = json.find('"', at + 9); i < end; i = json.find('"', i + 1)) {
        std::string name;
        for (++i; i < end && json[i] != '"'; ++i) {
            if (json[i] == '\\' && i + 1 < end) ++i;
            name += json[i];
        }
        // Names within the folder only: a JSON is no licence to remove anything elsewhere.
        if (!name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

// The files a report set is made of: its own three and the charts of any moment or name.
bool ofAReportSet(const std::string& name) {
    static const char* const own[] = {"phase-report.csv", "phase-report.png", "phase-report.json"};
    static const char* const charts[] = {"lissajous-left-right.png", "lissajous-mid-side.png",
                                         "polar-linear.png", "polar-circular.png"};
    for (const char* n : own)
        if (name == n) return true;
    for (const char* c : charts) {
        const std::string chart = c;
        if (name.size() >= chart.size() && name.compare(name.size() - chart.size(), chart.size(), chart) == 0)
            return true;
    }
    return false;
}

} // namespace

const std::string& lastReportError() {
    return lastError;
}

int runPhaseReport(HostOptions& options, PhaseReportRun& run) {
    lastError.clear();
    const ReportOptions& settings = options.report;
    std::string error;
    ReportInput input;
    if (!input.open(options.wavPath, error)) return fail(error);
    if (!makeFolders(settings.folder, error)) return fail(error);
    // What a killed run of this set left under part names goes before this one writes its own.
    removeLeftoverParts(settings.folder, ofAReportSet);
    if (!options.quiet)
        printText(stdout, "report   %s: %s, %s\n",
                  (options.wavLabel.empty() ? fullPath(options.wavPath) : options.wavLabel).c_str(),
                  describeWavFormat(input.format()).c_str(), clockTextExact(input.seconds()).c_str());
    run.quiet = options.quiet;
    std::fflush(stdout);
    run.folder = settings.folder;

    const std::string csvPath = joinPath(settings.folder, "phase-report.csv");
    PartFile csv;
    if (!csv.open(csvPath, error) || !csv.write(phaseCsvHeader(), error)) return fail(error);

    PhaseReportSettings reportSettings;
    reportSettings.threshold = settings.threshold;
    reportSettings.minSeconds = settings.minSeconds;
    reportSettings.gateDbfs = settings.gateDbfs;
    reportSettings.sampleRate = input.format().sampleRate;
    PhaseReport report(reportSettings);
    if (!MonoLoudness(input.format().sampleRate).ok())
        return fail("the loudness meter does not start at this rate");
    PhaseTimeline timeline(timelinePlotWidth(), input.seconds(), settings.gateDbfs);
    std::string rows;

    // 1. Every frame once, in parts on every core, the windows taken in order.
    SegmentedAnalysisSettings parts;
    parts.sampleRate = input.format().sampleRate;
    parts.frames = input.frames();
    parts.threads = measuringThreads(parts.sampleRate);
    SegmentedAnalysis analysis(parts);
    const double started = now();
    double lastProgress = started;
    const double rate = static_cast<double>(input.format().sampleRate);
    const double total = static_cast<double>(std::max<int64_t>(1, input.frames()));
    auto take = [&](std::vector<DiagnosedWindow>& done, std::string& why) {
        rows.clear();
        for (const DiagnosedWindow& w : done) {
            appendPhaseCsvRow(rows, w.phase, w.diagnosis);
            report.add(w.phase, w.diagnosis);
            timeline.add(w.phase, w.diagnosis.hasBands ? &w.diagnosis.bands : nullptr);
        }
        if (!csv.write(rows, why)) return false;
        const double t = now();
        if (t - lastProgress >= progressSeconds) {
            lastProgress = t;
            const double seen = static_cast<double>(analysis.framesSeen());
            std::fprintf(stderr, "\rreading  %3.0f%%  %.0fx real time ", 100.0 * seen / total,
                         seen / rate / (t - started));
            std::fflush(stderr);
        }
        return true;
    };
    const std::string path = options.wavPath;
    const OpenFrameSource open = [&path](std::string& why) {
        auto source = std::make_unique<ReportInput>();
        if (!source->open(path, why)) source.reset();
        return std::unique_ptr<FrameSource>(std::move(source));
    };
    if (!analysis.run(open, take, error)) return fail(error);
    report.setWhole(analysis.wholeLoudness(), inputFlags(analysis.inputSums(), input.format().channels));
    report.finish();
    const double took = now() - started;
    if (!csv.finish(error)) return fail(error);
    const double audioSeconds = static_cast<double>(analysis.framesSeen()) / rate;
    if (lastProgress > started) std::fprintf(stderr, "\r%40s\r", ""); // the progress line goes
    run.readSeconds = took;
    if (!options.quiet)
        std::printf("read     %s of audio in %.2f s (%.0fx real time)\n",
                    clockTextExact(audioSeconds).c_str(), took, took > 0 ? audioSeconds / took : 0.0);
    run.files.push_back({csv.part(), csvPath, "phase-report.csv", ""});
    csv.release();

    // 2. The whole file and its passages, and the timeline.
    run.info.name = shownWavName(options);
    run.info.seconds = audioSeconds;
    run.info.sampleRate = rate;
    run.info.channels = input.format().channels;
    run.report = report;
    ReportMoment moment = reportMoment(report);
    moment.seconds = roundedToMilliseconds(moment.seconds);
    run.summary = phaseSummaryLines(run.info, report, moment);
    run.verdict.failures = checkQualityRules(settings.rules, report);
    for (const QualityRule& rule : settings.rules)
        run.verdict.rules.push_back(rule.text);
    const std::string pngPath = joinPath(settings.folder, "phase-report.png");
    {
        GdiplusScope gdiplus;
        if (!gdiplus.running) return fail("GDI+ does not start");
        std::string part;
        if (!writeTimelinePng(timeline, report, run.summary[0], pngPath, error, &part)) return fail(error);
        run.files.push_back({part, pngPath, "phase-report.png", ""});
    }

    // 3. The charts: at the middles of the worst passages (up to the bound), else the loudest
    // moment, or the moment asked for; one rounding for all. The pictures say which file and
    // moment they show.
    run.charts = settings.charts;
    ChartMomentChoice choice;
    choice.passageCharts = settings.passageCharts;
    choice.askedSeconds = options.at;
    choice.name = options.namePrefix;
    if (run.charts) run.chartMoments = chartMoments(report, choice);
    if (!run.charts) {
        run.summary.back() = "no charts (--no-charts)";
    } else if (options.at >= 0) {
        run.summary.back() = "charts at " + clockTextExact(roundedToMilliseconds(options.at)) + ", as asked";
    } else if (run.chartMoments.size() > 1) {
        const size_t more = run.chartMoments.size() - 1, all = report.passages().size();
        run.summary.back() += ", and of " + std::to_string(more) + " more passage" + (more == 1 ? "" : "s");
        if (run.chartMoments.size() < all)
            run.summary.back() +=
                " (the " + std::to_string(run.chartMoments.size()) + " worst of " + std::to_string(all) + ")";
    }
    run.chartsAtSeconds = options.at >= 0 ? roundedToMilliseconds(options.at) : moment.seconds;
    for (const ChartMoment& m : run.chartMoments)
        run.pictures.push_back({m.seconds, m.prefix, {run.info.name, chartMomentText(m)}});
    options.at = run.chartsAtSeconds;
    options.snapshotDir = settings.folder;
    run.ran = true;
    return 0;
}

int finishPhaseReport(PhaseReportRun& run) {
    std::string error;
    std::vector<std::string> names;
    for (const PendingFile& f : run.files)
        names.push_back(f.name);
    names.push_back(jsonName);
    std::vector<ChartFiles> charts;
    for (const ChartMoment& m : run.chartMoments)
        charts.push_back({m.seconds, m.passage, {}});
    for (const PendingFile& f : run.files)
        if (f.moment >= 0 && static_cast<size_t>(f.moment) < charts.size())
            charts[static_cast<size_t>(f.moment)].files.push_back(f.name);
    const std::string jsonPath = joinPath(run.folder, jsonName);
    PartFile json;
    if (!json.open(jsonPath, error) ||
        !json.write(phaseReportJson(run.info, run.report, run.chartsAtSeconds, names, run.verdict, charts),
                    error) ||
        !json.finish(error)) {
        discardPhaseReport(run);
        return fail(error);
    }
    // The earlier set goes, its JSON first; then the new one comes, its JSON last.
    const std::vector<std::string> earlier = earlierSet(run.folder);
    removeFile(jsonPath);
    for (const std::string& name : earlier)
        if (std::find(names.begin(), names.end(), name) == names.end())
            removeFile(joinPath(run.folder, name));
    run.files.push_back({json.part(), jsonPath, jsonName, ""});
    json.release();
    for (size_t i = 0; i < run.files.size(); ++i) {
        if (!commitPart(run.files[i].part, run.files[i].path, error)) {
            // What was renamed already is removed with the rest: no set rather than half of one.
            for (size_t k = 0; k < i; ++k)
                removeFile(run.files[k].path);
            run.files.erase(run.files.begin(), run.files.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            discardPhaseReport(run);
            return fail(error);
        }
    }
    if (!run.quiet)
        for (const PendingFile& f : run.files)
            printText(stdout, "wrote %s%s\n", fullPath(f.path).c_str(), f.what.c_str());
    std::fflush(stdout);
    run.files.clear();
    return 0;
}

PhaseReportRun::~PhaseReportRun() {
    discardPhaseReport(*this);
}

void discardPhaseReport(PhaseReportRun& run) {
    for (const PendingFile& f : run.files)
        removeFile(f.part);
    run.files.clear();
}

void printReportSummary(const PhaseReportRun& run, std::FILE* out) {
    if (!run.ran) return;
    for (const std::string& line : run.summary)
        printText(out, "%s\n", line.c_str());
    if (!run.verdict.rules.empty()) printText(out, "%s\n", verdictLine(run.info.name, run.verdict).c_str());
}

int reportExitCode(const PhaseReportRun& run, int result) {
    if (result != 0 || !run.ran) return result;
    return run.verdict.passed() ? 0 : exitRuleFailed;
}
