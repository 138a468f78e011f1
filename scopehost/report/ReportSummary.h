// The summary of a run over many files: one CSV row and one JSON entry per file, written as each
// file is done so that nothing grows with the number of files. Platform-free.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// One file's entry as the summary's JSON has it, and its CSV row made from that entry (a
// summary merged from several reads its entries back): the same fields in the same order.
nlohmann::ordered_json summaryEntryJson(const SummaryEntry& entry);
std::string summaryCsvHeader();
std::string summaryCsvRow(const nlohmann::ordered_json& entry);
std::string summaryCsvRow(const SummaryEntry& entry);

// The verdicts counted apart: a file checked without rules neither passed nor failed.
struct SummaryCounts {
    int files = 0, passed = 0, failed = 0, errors = 0, unchecked = 0;
    void add(const std::string& verdict); // summaryVerdict's word
};
// The JSON's start, each entry (the first without its leading comma), and its end with the counts.
std::string summaryJsonStart();
std::string summaryJsonEntry(const nlohmann::ordered_json& entry, bool first);
std::string summaryJsonEntry(const SummaryEntry& entry, bool first);
std::string summaryJsonEnd(const SummaryCounts& counts);
// "12 files: 10 passed, 1 failed a rule, 1 errors, 0 checked without rules".
std::string summaryCountsText(const SummaryCounts& counts);
// 1 when any file had an error, 3 when any failed a rule, else 0.
int summaryExitCode(const SummaryCounts& counts);
// "pass", "fail", "error", or "checked" when no rule was given.
std::string summaryVerdict(const SummaryEntry& entry);
// A CSV cell: quoted when it holds a comma, a quote or a line end.
std::string csvCell(const std::string& text);

// A name for each file's folder within the run's: its name without folders or extension, made
// unique (ASCII letter case aside) by " (2)", " (3)"...; never empty, "." or "..".
std::vector<std::string> reportFolderNames(const std::vector<std::string>& files);
