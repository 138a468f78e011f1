/*
 * Runs the report job over a list of recordings one after another and gathers a summary entry from
 * each, or joins summaries that earlier runs wrote. batchFiles spreads the folders into a flat
 * list, and runReportBatch takes each file through runReportJob, its outcome turned into JSON.
 * Both paths end in SummaryFiles, which writes the CSV and JSON side by side and counts the
 * verdicts for the closing line and the exit code. An error in one recording becomes an entry; an
 * error in the summary itself ends the run.
 */
#include "report/ReportBatchJob.h"

#include <nlohmann/json.hpp>

#include "report/FileAccess.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"
#include "scopehost/report/ReportSummary.h"

namespace {

// Limits the clearing of leftover parts to the summary's own two names.
bool ofTheSummary(const std::string& name) {
    return name == "summary.csv" || name == "summary.json";
}

// Returns the exit code, so that a caller can report and leave in one statement.
int failRun(const char* program, const std::string& message) {
    printText(stderr, "%s: %s\n", program, message.c_str());
    return 1;
}

// The summary's two files, written as entries come and put in place whole at the end.
struct SummaryFiles {
    // The order is open, then add for each entry, then commit. Leaving before commit means the new
    // text is not put in place, which is how a stopped or failed run spares the previous summary.
    PartFile csv, json;
    SummaryCounts counts;
    bool open(const std::string& dir, std::string& error) {
        return makeFolders(dir, error) && csv.open(joinPath(dir, "summary.csv"), error) &&
               csv.write(summaryCsvHeader(), error) && json.open(joinPath(dir, "summary.json"), error) &&
               json.write(summaryJsonStart(), error);
    }
    bool add(const nlohmann::ordered_json& entry, std::string& error) {
        // Taken before the entry is counted, since summaryJsonEntry has to know whether another
        // stands before it.
        const bool first = counts.files == 0;
        // An entry without a verdict is counted as an error, so that it cannot pass unnoticed.
        counts.add(entry.value("verdict", std::string("error")));
        return csv.write(summaryCsvRow(entry), error) && json.write(summaryJsonEntry(entry, first), error);
    }
    bool commit(std::string& error) {
        // The JSON's ending carries the counts and can be written only after the last entry.
        // Neither file is put in place unless that ending was written.
        return json.write(summaryJsonEnd(counts), error) && csv.commit(error) && json.commit(error);
    }
};

} // namespace

// files and labels grow together, one label for each file. Given a.wav and the folder takes
// holding 1.wav and 2.wav, with the single label Mix, the labels become Mix and two empty ones: a
// folder's own label is not used. A folder without recordings adds nothing and is no error here.
bool batchFiles(const std::vector<std::string>& given, const std::vector<std::string>& givenLabels,
                const BatchFormats& formats, std::vector<std::string>& files,
                std::vector<std::string>& labels, std::string& error) {
    for (size_t i = 0; i < given.size(); ++i) {
        // A path that is not a folder is taken whatever its name and even if it does not exist;
        // runReportJob then gives it its error entry. isRecording is asked only about files found
        // in folders.
        if (!isFolder(given[i])) {
            files.push_back(given[i]);
            labels.push_back(i < givenLabels.size() ? givenLabels[i] : std::string());
            continue;
        }
        std::vector<std::string> names;
        if (!listFolderFiles(given[i], names, error)) return false;
        for (const std::string& name : names)
            if (formats.isRecording(name)) {
                files.push_back(joinPath(given[i], name));
                labels.emplace_back();
            }
    }
    return true;
}

int runReportBatch(const ReportRequest& base, const std::vector<std::string>& given,
                   const std::vector<std::string>& givenLabels, const ReportTools& tools,
                   const BatchFormats& formats, const char* program) {
    std::string error;
    std::vector<std::string> files, labels;
    const std::string& dir = base.folder;
    if (!batchFiles(given, givenLabels, formats, files, labels, error)) return failRun(program, error);
    // With nothing to report, the run ends before the output folder is made or an earlier summary
    // touched.
    if (files.empty()) {
        std::string where;
        for (const std::string& g : given)
            where += (where.empty() ? "" : ", ") + g;
        return failRun(program, std::string("no recordings (") + formats.names + ") in " + where);
    }
    if (!makeFolders(dir, error)) return failRun(program, error);
    removeLeftoverParts(dir, ofTheSummary);
    // From here files, labels, shown and folders run in parallel, one index for the same recording
    // in each.
    std::vector<std::string> shown = files;
    for (size_t i = 0; i < files.size(); ++i)
        if (!labels[i].empty()) shown[i] = labels[i];
    // The names are made for the whole list at once, not file by file, so that each can be chosen
    // with the others in view.
    const std::vector<std::string> folders = reportFolderNames(shown);
    SummaryFiles summary;
    // Opened before the first recording, so that a folder that cannot be written fails at once and
    // not after all the reading.
    if (!summary.open(dir, error)) return failRun(program, error);

    for (size_t i = 0; i < files.size(); ++i) {
        // Each job starts from a copy of the base request, so settings, rules and chart choices
        // are the same for all; only the path, label, folder and quiet differ.
        ReportRequest one = base;
        one.path = files[i];
        one.label = labels[i];
        one.folder = joinPath(dir, folders[i]);
        one.quiet = true;
        printText(stdout, "[%u/%u] %s -> %s\n", static_cast<unsigned>(i + 1),
                  static_cast<unsigned>(files.size()), shown[i].c_str(), fullPath(one.folder).c_str());
        // Output to a pipe or file is buffered; the flush shows which recording is under way while
        // it is read.
        std::fflush(stdout);
        nlohmann::ordered_json entry;
        std::string line;
        {
            // Each file's state goes when it is done: memory does not grow with the number of files.
            const ReportOutcome outcome = runReportJob(one, tools);
            SummaryEntry e;
            e.file = shown[i];
            e.folder = folders[i];
            e.failed = !outcome.ok;
            e.error = outcome.error;
            // The entry points into outcome, so it has to become JSON before the block ends and
            // outcome goes.
            e.info = &outcome.info;
            // report is set only by a job that succeeded; for a failed one the entry keeps just
            // the error and the info.
            if (outcome.ok) {
                e.report = &*outcome.report;
                e.verdict = &outcome.verdict;
            }
            entry = summaryEntryJson(e);
            if (!outcome.ok)
                line = "verdict  " + shown[i] + ": ERROR " + outcome.error;
            else if (outcome.verdict.rules.empty())
                line = "verdict  " + shown[i] + ": checked, no rules; " +
                       wholeFileText(outcome.info, *outcome.report);
            else
                line = verdictLine(shown[i], outcome.verdict);
            for (const std::string& warning : outcome.info.warnings)
                line += "\nwarning  " + shown[i] + ": " + warning;
        }
        printText(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
        // Stopped: the previous summary stays as it was.
        if (tools.stopped && tools.stopped()) return failRun(program, "stopped before the end: no summary");
        if (!summary.add(entry, error)) return failRun(program, error);
    }
    if (!summary.commit(error)) return failRun(program, error);
    printText(stdout, "summary  %s; %s\n", summaryCountsText(summary.counts).c_str(),
              fullPath(joinPath(dir, "summary.json")).c_str());
    return summaryExitCode(summary.counts);
}

// Reads and checks all the parts before the output is opened, so one bad summary stops the merge
// with nothing written. It also lets `into` be one of the folders merged, as its old summary is in
// memory by then.
int mergeSummaries(const std::vector<std::string>& folders, const std::string& into, const char* program) {
    std::string error;
    std::vector<nlohmann::ordered_json> parts;
    for (const std::string& folder : folders) {
        const std::string path = joinPath(folder, "summary.json");
        std::string text;
        if (!readFileText(path, text, error)) return failRun(program, error);
        // Parsing without exceptions turns bad JSON into a discarded value, which is_object then
        // refuses.
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!json.is_object() || !json.contains("files") || !json["files"].is_array())
            return failRun(program, path + ": not a summary (no \"files\" list)");
        parts.push_back(std::move(json));
    }
    removeLeftoverParts(into, ofTheSummary);
    SummaryFiles summary;
    if (!summary.open(into, error)) return failRun(program, error);
    for (size_t k = 0; k < parts.size(); ++k) {
        // Each entry's folder as seen from the merged summary: within it, relative; elsewhere, whole.
        const std::string part = fullPath(folders[k]), whole = fullPath(into);
        // With `into` at /r, a part in /r/a has the prefix a, one in /x/b keeps /x/b, and /r
        // itself has none. An entry folder song thus becomes a/song or /x/b/song, or stays song.
        const std::string prefix = part == whole ? std::string()
                                   : part.rfind(joinPath(whole, ""), 0) == 0
                                       ? part.substr(joinPath(whole, "").size())
                                       : part;
        for (nlohmann::ordered_json entry : parts[k]["files"]) {
            if (!entry.is_object()) continue;
            if (entry.contains("folder") && entry["folder"].is_string() && !prefix.empty())
                entry["folder"] = joinPath(prefix, entry["folder"].get<std::string>());
            // add counts the verdicts afresh, so the totals stored in the parts are not used.
            if (!summary.add(entry, error)) return failRun(program, error);
        }
    }
    if (!summary.commit(error)) return failRun(program, error);
    printText(stdout, "summary  %s, from %u summaries; %s\n", summaryCountsText(summary.counts).c_str(),
              static_cast<unsigned>(folders.size()), fullPath(joinPath(into, "summary.json")).c_str());
    return summaryExitCode(summary.counts);
}
