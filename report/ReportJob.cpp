/*
 * Makes the full report of one recording: the file is opened, measured into a CSV, judged by the
 * rules, painted and at last put in place as one set. runReportJob calls the steps in that order,
 * and each hands its result to the next. Finished output waits under part names in a list of
 * ReportFile; writeReportSet renames the list at the end, and discardReportFiles removes what is
 * left when a step fails. The decoder's warnings travel beside this in shared notes and reach the
 * outcome whether or not the reading succeeds.
 */
#include "report/ReportJob.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "report/FileAccess.h"
#include "report/ReportSet.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"
#include "scopehost/report/MonoLoudness.h"
#include "scopehost/report/ReportJson.h"

namespace {

// The least time between two progress updates, so at most four a second.
const double progressSeconds = 0.25;

// Seconds on the steady clock, which does not jump when the system time is set. Only differences
// between two calls mean anything.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Windows of a part: each part reads 0.2 s before its own to settle its filters, a twentieth of
// the work at 4 s. Longer parts cost less where the file has enough of them to keep every thread
// busy to the end (four rounds), up to 16 s; short files keep 4 s, and so do rates above 48 kHz,
// whose parts waiting their turn would take the memory the threads need.
int64_t partWindowsFor(int64_t frames, double rate, int threads) {
    // Counted in windows of 0.1 s, so a part of 40 is 4 s. With 8 threads at 48 kHz, doubling to
    // 80 takes 2 x 40 x 4 x 8 = 2560 windows, a file of 256 s; going on to 160 takes 512 s.
    const double windows = static_cast<double>(frames) / rate * 10.0;
    int64_t part = 40;
    while (rate <= 48000 && part < 160 && windows >= 2.0 * static_cast<double>(part) * 4 * threads)
        part *= 2;
    return part;
}

} // namespace

bool openRecording(const ReportRequest& request, const ReportTools& tools, OpenedRecording& out,
                   std::string& error) {
    // Created before the input, which is given a reference to it. The notes have to outlive the
    // inputs opened on them.
    out.notes = std::make_shared<DecoderNotes>();
    out.input = tools.open(request.path, *out.notes, error);
    return out.input != nullptr;
}

bool measureRecording(const ReportRequest& request, const ReportTools& tools, OpenedRecording& opened,
                      MeasuredRecording& out, std::string& error) {
    // A copy, not a reference: the input that owns the facts is handed to the analysis below,
    // while they are needed to the end.
    const AudioFacts facts = opened.input->facts();
    const ReportOptions& settings = request.settings;
    const std::string csvPath = joinPath(request.folder, "phase-report.csv");
    PartFile csv;
    if (!csv.open(csvPath, error) || !csv.write(phaseCsvHeader(), error)) return false;

    PhaseReportSettings reportSettings;
    reportSettings.threshold = settings.threshold;
    reportSettings.minSeconds = settings.minSeconds;
    reportSettings.gateDbfs = settings.gateDbfs;
    reportSettings.sampleRate = facts.sampleRate;
    out.report = PhaseReport(reportSettings);
    // A trial meter, made only to learn whether it accepts this rate, so that a rate it refuses
    // fails here and not after the reading has begun.
    if (!MonoLoudness(facts.sampleRate).ok()) {
        error = request.path + ": the loudness meter does not start at " + std::to_string(facts.sampleRate) +
                " Hz";
        return false;
    }
    const double rate = static_cast<double>(facts.sampleRate);
    out.timeline.emplace(timelinePlotColumns, static_cast<double>(facts.frames) / rate, settings.gateDbfs);

    SegmentedAnalysisSettings parts;
    parts.sampleRate = rate;
    parts.frames = facts.frames;
    // At least one thread, also when the program gives no choice or its function answers 0.
    parts.threads = std::max(1, tools.threads ? tools.threads(rate) : 1);
    parts.partWindows = partWindowsFor(parts.frames, rate, parts.threads);
    SegmentedAnalysis analysis(parts);
    const double started = now();
    double lastProgress = started;
    // Not below 1, since the progress line divides by it.
    const double total = static_cast<double>(std::max<int64_t>(1, facts.frames));
    std::string rows;
    PhaseReport& report = out.report;
    PhaseTimeline& timeline = *out.timeline;
    // Takes the windows the analysis has finished and gives each to the CSV, the report and the
    // timeline, so that all three are built from the same values. Returning false with a reason
    // ends the run; a full disk and a request to stop both leave this way.
    auto take = [&](std::vector<DiagnosedWindow>& done, std::string& why) {
        rows.clear();
        for (const DiagnosedWindow& w : done) {
            appendPhaseCsvRow(rows, w.phase, w.diagnosis);
            report.add(w.phase, w.diagnosis);
            // A window without bands passes null, so the timeline is not given band values that
            // were never measured.
            timeline.add(w.phase, w.diagnosis.hasBands ? &w.diagnosis.bands : nullptr);
        }
        if (!csv.write(rows, why)) return false;
        // Asked once for each batch of windows, after its rows are written, so a long recording
        // can be stopped while it is read.
        if (tools.stopped && tools.stopped()) {
            why = "stopped before the end: no report";
            return false;
        }
        const double t = now();
        if (tools.progress && t - lastProgress >= progressSeconds) {
            lastProgress = t;
            const double seen = static_cast<double>(analysis.framesSeen());
            std::fprintf(stderr, "\rreading  %3.0f%%  %.0fx real time ", 100.0 * seen / total,
                         seen / rate / (t - started));
            std::fflush(stderr);
        }
        return true;
    };
    // The first input reads too: the others are opened afresh, one a thread.
    std::unique_ptr<AudioInput> first = std::move(opened.input);
    const std::shared_ptr<DecoderNotes> notes = opened.notes;
    const std::string path = request.path;
    const OpenAudio& open = tools.open;
    // The first call takes over the input already open, which leaves `first` null, so later calls
    // open the file again. `first` is held by reference for that reason. All of them share the
    // same notes, where a warning repeated by several inputs is kept once.
    const OpenFrameSource more = [&first, &open, notes,
                                  path](std::string& why) -> std::unique_ptr<FrameSource> {
        if (first) return std::unique_ptr<FrameSource>(std::move(first));
        return open(path, *notes, why);
    };
    const bool read = analysis.run(more, take, error);
    // Blanks the progress line, if one was drawn, so that later output does not land on top of it.
    if (tools.progress && lastProgress > started) std::fprintf(stderr, "\r%40s\r", "");
    if (!read) return false;
    const int64_t seen = analysis.framesSeen();
    // A file cut short is reported on as far as it goes, with a warning. For a header of 60 s and
    // audio that ends at 45 s, the report's length below is 45.
    if (seen < facts.frames)
        notes->warn("the audio ends at " + clockTextExact(static_cast<double>(seen) / rate) +
                    ", short of the " + clockTextExact(static_cast<double>(facts.frames) / rate) +
                    " its header states");
    // Loudness over the whole recording and the input flags are known only after the last frame,
    // and they are set before finish closes the report.
    report.setWhole(analysis.wholeLoudness(), inputFlags(analysis.inputSums(), facts.channels));
    report.finish();
    out.readSeconds = now() - started;
    if (!csv.finish(error)) return false;
    // The part's name is taken before release lets go of it. From here the ReportFile stands for
    // it, to be renamed or discarded with the rest of the set.
    out.csv = {csv.part(), csvPath, "phase-report.csv", -1};
    csv.release();

    // Filled only on success. After a failure info is still empty, which is why runReportJob then
    // fetches the warnings from the notes itself.
    out.info.name = request.shownName();
    out.info.seconds = static_cast<double>(seen) / rate;
    out.info.sampleRate = rate;
    out.info.channels = facts.channels;
    out.info.warnings = notes->warnings();
    return true;
}

ReportVerdict checkRules(const ReportOptions& settings, const PhaseReport& report) {
    ReportVerdict verdict;
    verdict.failures = checkQualityRules(settings.rules, report);
    // The texts of all rules are kept, not just of those that failed: an empty list tells the
    // callers that nothing was asked, as opposed to everything passing.
    for (const QualityRule& rule : settings.rules)
        verdict.rules.push_back(rule.text);
    return verdict;
}

bool paintTimeline(const ReportTools& tools, const MeasuredRecording& measured, const std::string& title,
                   const std::string& folder, ReportFile& out, std::string& error) {
    const std::string path = joinPath(folder, "phase-report.png");
    // Set up with the final path and no part name; the painter receives it and can fill in the
    // part that writeReportSet later renames. The -1 means that the file belongs to no chart
    // moment.
    out = {"", path, "phase-report.png", -1};
    return tools.timeline(*measured.timeline, measured.report, title, path, out, error);
}

// Works out which moments get charts, has them painted and adjusts the summary line about them.
// That line has to come in already holding the sentence for the main moment, as the passage text
// is added to its end. On failure out.files may hold finished parts, which the caller discards.
bool makeCharts(const ReportRequest& request, const ReportTools& tools, const MeasuredRecording& measured,
                const ReportMoment& moment, ChartsMade& out, std::string& error) {
    const ReportOptions& settings = request.settings;
    const PhaseReport& report = measured.report;
    out.atSeconds = request.at >= 0 ? roundedToMilliseconds(request.at) : moment.seconds;
    // Having no charts is not a failure: the report goes on, and the line says why there are none.
    if (!settings.charts || !tools.charts) {
        out.line =
            settings.charts ? "no charts (this program has no chart painter)" : "no charts (--no-charts)";
        return true;
    }
    ChartMomentChoice choice;
    choice.passageCharts = settings.passageCharts;
    choice.askedSeconds = request.at;
    choice.name = request.namePrefix;
    out.moments = chartMoments(report, choice);
    if (request.at >= 0) {
        out.line = "charts at " + clockTextExact(out.atSeconds) + ", as asked";
    } else if (out.moments.size() > 1) {
        // With 3 moments out of 7 passages this adds ", and of 2 more passages (the 3 worst of
        // 7)": the first figure leaves out the main moment, the second counts it.
        const size_t more = out.moments.size() - 1, all = report.passages().size();
        out.line += ", and of " + std::to_string(more) + " more passage" + (more == 1 ? "" : "s");
        if (out.moments.size() < all)
            out.line +=
                " (the " + std::to_string(out.moments.size()) + " worst of " + std::to_string(all) + ")";
    }
    // One caption for each moment, in the same order, as the painter receives the two lists side
    // by side.
    std::vector<std::vector<std::string>> captions;
    for (const ChartMoment& m : out.moments)
        captions.push_back({measured.info.name, chartMomentText(m)});
    return tools.charts(request, out.moments, captions, out.files, error);
}

// Replaces the set in the folder with the new one. All that can fail while writing is done first,
// under part names; only then is the old set removed and the new one renamed into place. On
// success files comes back empty and wrote holds the full paths.
bool writeReportSet(const std::string& folder, const MeasuredRecording& measured,
                    const ReportVerdict& verdict, const ChartsMade& charts, std::vector<ReportFile>& files,
                    std::vector<std::string>& wrote, std::string& error) {
    std::vector<std::string> names;
    for (const ReportFile& f : files)
        names.push_back(f.name);
    // The JSON names itself too, so that the next run finds it among the earlier set.
    names.push_back(reportJsonName);
    std::vector<ChartFiles> moments;
    for (const ChartMoment& m : charts.moments)
        moments.push_back({m.seconds, m.passage, {}});
    // f.moment is an index into charts.moments. The CSV and the timeline carry -1 and are passed
    // over, as an index beyond the list would be.
    for (const ReportFile& f : files)
        if (f.moment >= 0 && static_cast<size_t>(f.moment) < moments.size())
            moments[static_cast<size_t>(f.moment)].files.push_back(f.name);
    const std::string jsonPath = joinPath(folder, reportJsonName);
    PartFile json;
    if (!json.open(jsonPath, error) ||
        !json.write(jsonText(phaseReportJsonValue(measured.info, measured.report, charts.atSeconds, names,
                                                  verdict, moments)),
                    error) ||
        !json.finish(error))
        return false;
    // The earlier set goes, its JSON first; then the new one comes, its JSON last.
    std::string earlierText, ignored;
    std::vector<std::string> earlier;
    // Without an earlier JSON, or with one that cannot be read, the list stays empty and no other
    // file in the folder is removed.
    if (readFileText(jsonPath, earlierText, ignored)) earlier = earlierSetNames(earlierText);
    earlierText = std::string();
    // Sorted for the binary searches below. The JSON was written before this and keeps the order
    // in which the files were made.
    std::sort(names.begin(), names.end());
    std::sort(earlier.begin(), earlier.end());
    // The old JSON goes before the files it names, so a run killed in between leaves no JSON that
    // points to missing files.
    removeFile(jsonPath);
    // The folder's files that the old set names (a set may name a million): the folder is listed
    // once rather than each name tried.
    std::vector<std::string> present;
    // Only files of the old set that the new one lacks are removed. If the old set had a.png and
    // b.png and the new has a.png, b.png goes and a.png is left for its rename. Files the old JSON
    // does not name are not touched.
    if (!earlier.empty() && listFolderFiles(folder, present, ignored))
        for (const std::string& name : present)
            if (std::binary_search(earlier.begin(), earlier.end(), name) &&
                !std::binary_search(names.begin(), names.end(), name))
                removeFile(joinPath(folder, name));
    // Last in the list and so renamed last: once the JSON is there, the files it names are too.
    files.push_back({json.part(), jsonPath, reportJsonName, -1});
    json.release();
    for (size_t i = 0; i < files.size(); ++i) {
        if (!commitPart(files[i].part, files[i].path, error)) {
            // What was renamed already is removed with the rest: no set rather than half of one.
            for (size_t k = 0; k < i; ++k)
                removeFile(files[k].path);
            // If the third of five fails, the first two are removed under their final names and
            // entries 0 to 2 leave the list. The last two are still parts and stay, for
            // discardReportFiles to remove.
            files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return false;
        }
        // An empty part name marks the file as in place, which discardReportFiles skips.
        files[i].part.clear();
    }
    for (const ReportFile& f : files)
        wrote.push_back(fullPath(f.path));
    files.clear();
    return true;
}

// Removes files by their part names only, never by their final paths, so an earlier set in the
// folder is not harmed by a run that fails before the renaming.
void discardReportFiles(std::vector<ReportFile>& files) {
    for (const ReportFile& f : files)
        if (!f.part.empty()) removeFile(f.part);
    files.clear();
}

ReportOutcome runReportJob(const ReportRequest& request, const ReportTools& tools) {
    ReportOutcome outcome;
    std::vector<ReportFile> files;
    // The one way out for errors: it clears the parts listed so far and returns the outcome with
    // whatever info it has by then. Files not yet in the list have to be discarded by the step
    // that holds them.
    auto failed = [&](const std::string& error) {
        discardReportFiles(files);
        outcome.ok = false;
        outcome.error = error;
        return outcome;
    };
    std::string error;
    // 1. Open: a bad file is named before anything is written.
    OpenedRecording opened;
    if (!openRecording(request, tools, opened, error)) return failed(error);
    const AudioFacts facts = opened.input->facts();
    if (!makeFolders(request.folder, error)) return failed(error);
    // What a killed run of this set left under part names goes before this one writes its own.
    removeLeftoverParts(request.folder, ofAReportSet);
    if (!request.quiet)
        printText(stdout, "report   %s: %s, %s\n",
                  (request.label.empty() ? fullPath(request.path) : request.label).c_str(),
                  facts.format.c_str(),
                  clockTextExact(facts.sampleRate ? static_cast<double>(facts.frames) / facts.sampleRate : 0)
                      .c_str());
    std::fflush(stdout);

    // 2. Measure: every frame once, the CSV written as the windows come.
    MeasuredRecording measured;
    const bool read = measureRecording(request, tools, opened, measured, error);
    // Copied before the result is checked, so that a failed outcome carries its info too.
    outcome.info = measured.info;
    if (!read) {
        if (opened.notes) outcome.info.warnings = opened.notes->warnings();
        return failed(error);
    }
    files.push_back(measured.csv);
    if (!request.quiet)
        printText(stdout, "read     %s of audio in %.2f s (%.0fx real time)\n",
                  clockTextExact(measured.info.seconds).c_str(), measured.readSeconds,
                  measured.readSeconds > 0 ? measured.info.seconds / measured.readSeconds : 0.0);

    // 3. Rules.
    outcome.verdict = checkRules(request.settings, measured.report);

    // 4. The timeline.
    ReportMoment moment = reportMoment(measured.report);
    // Rounded before anything uses it, so that the summary, the chart time and the JSON give the
    // same instant.
    moment.seconds = roundedToMilliseconds(moment.seconds);
    outcome.summary = phaseSummaryLines(measured.info, measured.report, moment);
    ReportFile png;
    // The first summary line doubles as the picture's title.
    if (!paintTimeline(tools, measured, outcome.summary[0], request.folder, png, error)) return failed(error);
    files.push_back(png);

    // 5. The charts.
    ChartsMade charts;
    // The last summary line is the one about charts. makeCharts extends or replaces it, and it
    // goes back in its place below.
    charts.line = outcome.summary.back();
    if (!makeCharts(request, tools, measured, moment, charts, error)) {
        // The charts join the common list only after they succeed, so failed() would miss the
        // parts already painted.
        discardReportFiles(charts.files);
        return failed(error);
    }
    outcome.summary.back() = charts.line;
    files.insert(files.end(), charts.files.begin(), charts.files.end());

    // 6. The files: none of the set once the run is asked to stop.
    if (tools.stopped && tools.stopped()) return failed("stopped before the end: no report");
    if (!writeReportSet(request.folder, measured, outcome.verdict, charts, files, outcome.wrote, error))
        return failed(error);
    // Added only now, since until here the last line of the summary had to be the charts line.
    for (const std::string& warning : measured.info.warnings)
        outcome.summary.push_back("warning: " + warning);
    // Set only when the whole set is in place, together with ok; a caller may read the report only
    // after checking ok.
    outcome.report = measured.report;
    outcome.ok = true;
    return outcome;
}

// The written paths come first, then the summary with its warnings, and last the verdict, which is
// left out when no rules were given.
std::vector<std::string> reportEndLines(const ReportOutcome& outcome) {
    std::vector<std::string> lines;
    for (const std::string& path : outcome.wrote)
        lines.push_back("wrote " + path);
    lines.insert(lines.end(), outcome.summary.begin(), outcome.summary.end());
    if (!outcome.verdict.rules.empty()) lines.push_back(verdictLine(outcome.info.name, outcome.verdict));
    return lines;
}
