// The summary of a run over many files: one CSV row and one JSON entry per file, written as each
// file is done so that nothing grows with the number of files. Platform-free.
#pragma once

#include <string>
#include <vector>

#include "scopehost/report/PhaseReportText.h"

struct SummaryEntry {
    std::string file;    // as the user named it
    std::string folder;  // its report's folder within the run's
    bool failed = false; // the report could not be made: `error` says why
    std::string error;
    const RecordingInfo* info = nullptr; // with a report
    const PhaseReport* report = nullptr;
    const ReportVerdict* verdict = nullptr;
};

std::string summaryCsvHeader();
std::string summaryCsvRow(const SummaryEntry& entry);
// The JSON's start, each entry (the first without its leading comma), and its end with the counts.
std::string summaryJsonStart();
std::string summaryJsonEntry(const SummaryEntry& entry, bool first);
std::string summaryJsonEnd(int files, int passed, int failedRules, int errors);
// "pass", "fail", "error", or "checked" when no rule was given.
std::string summaryVerdict(const SummaryEntry& entry);
// A CSV cell: quoted when it holds a comma, a quote or a line end.
std::string csvCell(const std::string& text);

// A name for each file's folder within the run's: its name without folders or extension, made
// unique (ASCII letter case aside) by " (2)", " (3)"...; never empty, "." or "..".
std::vector<std::string> reportFolderNames(const std::vector<std::string>& files);
