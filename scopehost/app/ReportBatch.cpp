/*
 * Makes a phase report for each of several recordings and sums them up in summary.csv and
 * summary.json. reportBatchFiles expands the given files and folders into two lists that share
 * their indices, the paths and their labels. runReportBatch then takes them one by one, each with
 * its own copy of the options and its own subfolder. A recording without a report becomes an error
 * entry and the batch goes on, whereas a failure to write the summary ends it with 1. Both summary
 * files grow entry by entry and are committed only after the last one.
 */
#include "scopehost/app/ReportBatch.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"
#include "scopehost/report/PhaseReportText.h"
#include "scopehost/report/ReportSummary.h"

namespace {

bool isFolder(const std::string& path) {
    const DWORD a = GetFileAttributesW(systemPath(path).c_str());
    // A missing path has to be ruled out first: INVALID_FILE_ATTRIBUTES has every bit set, so it
    // would pass the directory test.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Goes by what follows the last dot, in any case: "Take3.WAV" counts, "take.wav.bak" does not.
// Only the contents of folders are filtered this way; a file named on the command line is taken
// whatever its extension.
bool recordingName(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == "wav" || ext == "wave" || ext == "rf64" || ext == "bw64";
}

bool listFolder(const std::string& folder, std::vector<std::string>& files, std::string& error) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((systemPath(folder) + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) {
        error = "cannot list " + folder + ": " + systemReason(GetLastError());
        return false;
    }
    do {
        // Subfolders are not searched. This also drops the "." and ".." entries.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string name = narrow(found.cFileName);
        if (recordingName(name)) names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    // Sorted by bytes, so the order of the reports does not depend on the file system; "B.wav"
    // comes before "a.wav".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        files.push_back(joinPath(folder, name));
    return true;
}

// These must remain the names runReportBatch opens below.
bool ofTheSummary(const std::string& name) {
    return name == "summary.csv" || name == "summary.json";
}

} // namespace

// A single folder makes a batch too, even if it holds one recording; a single file does not.
bool isReportBatch(const HostOptions& options) {
    return !options.report.folder.empty() && (!options.moreFiles.empty() || isFolder(options.wavPath));
}

bool reportBatchFiles(const HostOptions& options, std::vector<std::string>& files,
                      std::vector<std::string>& labels, std::string& error) {
    std::vector<std::string> given = {options.wavPath}, named = {options.wavLabel};
    given.insert(given.end(), options.moreFiles.begin(), options.moreFiles.end());
    named.insert(named.end(), options.moreLabels.begin(), options.moreLabels.end());
    for (size_t i = 0; i < given.size(); ++i)
        if (isFolder(given[i])) {
            if (!listFolder(given[i], files, error)) return false;
            // Fills up with empty labels for the files the folder added, so labels[i] still
            // belongs to files[i]: a labelled file and then a folder of three make four of each. A
            // label given to the folder itself is dropped.
            labels.resize(files.size());
        } else {
            files.push_back(given[i]);
            labels.push_back(named[i]);
        }
    return true;
}

int runReportBatch(const HostOptions& options, ReportFileRunner runFile) {
    std::string error;
    std::vector<std::string> files, labels;
    const std::string& dir = options.report.folder;
    auto fail = [](const std::string& message) {
        printText(stderr, "lumivector-host: %s\n", message.c_str());
        return 1;
    };
    if (!reportBatchFiles(options, files, labels, error)) return fail(error);
    if (files.empty()) return fail("no WAV, RF64 or BW64 files in " + options.wavPath);
    if (!makeFolders(dir, error)) return fail(error);
    removeLeftoverParts(dir, ofTheSummary);
    std::vector<std::string> shown = files;
    for (size_t i = 0; i < files.size(); ++i)
        if (!labels[i].empty()) shown[i] = labels[i];
    const std::vector<std::string> folders = reportFolderNames(shown);
    PartFile csv, json;
    // Opened and started before the first recording, so a folder that cannot be written to ends
    // the batch before any long work.
    if (!csv.open(joinPath(dir, "summary.csv"), error) || !csv.write(summaryCsvHeader(), error) ||
        !json.open(joinPath(dir, "summary.json"), error) || !json.write(summaryJsonStart(), error))
        return fail(error);

    SummaryCounts counts;
    for (size_t i = 0; i < files.size(); ++i) {
        // The copy is cut down to one file, so the run below sees an ordinary single report with
        // only its path, label and folder changed.
        HostOptions one = options;
        one.moreFiles.clear();
        one.moreLabels.clear();
        one.wavPath = files[i];
        one.wavLabel = labels[i];
        one.report.folder = joinPath(dir, folders[i]);
        one.quiet = true;
        printText(stdout, "[%u/%u] %s -> %s\n", static_cast<unsigned>(i + 1),
                  static_cast<unsigned>(files.size()), shown[i].c_str(), fullPath(one.report.folder).c_str());
        // Shows the progress line before the long run even when stdout goes to a pipe or a file.
        std::fflush(stdout);
        int result = 0;
        SummaryEntry entry;
        entry.file = shown[i];
        entry.folder = folders[i];
        {
            // Each file's run holds its own state only while it goes: memory does not grow with
            // the number of files.
            PhaseReportRun run;
            result = runPhaseReport(one, run);
            if (result == 0)
                result = runFile(one, run);
            else
                discardPhaseReport(run);
            // exitRuleFailed still means a complete report, one whose recording broke a rule, so
            // it counts with its verdict and not as an error.
            entry.failed = !run.ran || (result != 0 && result != exitRuleFailed);
            if (entry.failed) {
                entry.error =
                    lastReportError().empty() ? "no report (the reason is on stderr)" : lastReportError();
            } else {
                // These point into run, which ends with this block; the rows must therefore be
                // written before the closing brace.
                entry.info = &run.info;
                entry.report = &run.report;
                entry.verdict = &run.verdict;
            }
            std::string line;
            if (entry.failed) {
                line = "verdict  " + shown[i] + ": ERROR, no report";
            } else if (run.verdict.rules.empty()) {
                // Keeps what follows the first ": " of the first summary line, as the name is
                // already in front.
                line = "verdict  " + shown[i] + ": checked, no rules; " +
                       run.summary[0].substr(run.summary[0].find(": ") + 2);
            } else {
                line = verdictLine(shown[i], run.verdict);
            }
            counts.add(summaryVerdict(entry));
            printText(stdout, "%s\n", line.c_str());
            std::fflush(stdout);
            if (!csv.write(summaryCsvRow(entry), error) ||
                !json.write(summaryJsonEntry(entry, i == 0), error))
                return fail(error);
        }
    }
    // The end of the JSON needs the final counts, so it is written after the loop. The CSV is
    // committed first and stays in place if the JSON's commit then fails.
    if (!json.write(summaryJsonEnd(counts), error) ||
        !csv.commit(error) || !json.commit(error))
        return fail(error);
    printText(stdout, "summary  %s; %s\n", summaryCountsText(counts).c_str(),
              fullPath(joinPath(dir, "summary.json")).c_str());
    return summaryExitCode(counts);
}
