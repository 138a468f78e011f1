// The phase report of a whole recording (--report): read as fast as the machine allows, the
// CSV and timeline written under part names in the report's folder, and the moment for the four
// charts chosen; once the charts are taken too, the JSON naming every file of the set, and the
// set in place of the folder's previous one. Main thread.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "scopehost/app/Options.h"
#include "scopehost/report/ChartMoments.h"
#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/PhaseReportText.h"

// A file of the set, complete under its part name until the set is put in place.
struct PendingFile {
    std::string part;
    std::string path; // as it will be named, in the folder as the user gave it
    std::string name; // within the folder
    std::string what; // printed after its path, "" for nothing
    int moment = -1;  // a chart: the index of its moment
};

// A moment whose four charts the headless run pictures: they are named "<prefix>-<chart>.png"
// ("<chart>.png" for no prefix) and carry `caption` in a strip under the effect's pixels (none
// for no lines).
struct PictureMoment {
    double seconds = 0;
    std::string prefix;
    std::vector<std::string> caption;
};

struct PhaseReportRun {
    PhaseReportRun() = default;
    ~PhaseReportRun(); // removes any part still pending: a run that stops early leaves none
    PhaseReportRun(const PhaseReportRun&) = delete;
    PhaseReportRun& operator=(const PhaseReportRun&) = delete;

    bool ran = false;
    std::vector<std::string> summary; // printed at the very end
    std::string folder;
    std::vector<PendingFile> files; // the CSV and the timeline, then the charts
    RecordingInfo info;
    PhaseReport report;
    double chartsAtSeconds = 0;
    bool charts = true;
    std::vector<ChartMoment> chartMoments; // in time order; none without charts
    std::vector<PictureMoment> pictures;   // the same, for the headless run
    bool quiet = false;
    double readSeconds = 0;
    ReportVerdict verdict;
};

// 0 when the CSV and the timeline were written, 1 otherwise (with a one-line reason on stderr).
// Chooses the moments for the headless run that follows (`pictures`: the worst passages, the
// loudest moment or the one asked for, each named and captioned with its moment) and points it
// at the report's folder.
int runPhaseReport(HostOptions& options, PhaseReportRun& run);
// The reason the last report run gave on stderr, "" for none (a batch's summary names it).
const std::string& lastReportError();
// After the charts: the JSON, then the whole set renamed into place and the previous set's other
// files removed (the old JSON first, so that no folder ever holds a JSON beside files of another
// set). 0, or 1 with a reason on stderr and none of the new set left.
int finishPhaseReport(PhaseReportRun& run);
// Removes what the run has written under part names (a failed or stopped run).
void discardPhaseReport(PhaseReportRun& run);
void printReportSummary(const PhaseReportRun& run, std::FILE* out);
// The run's exit code: a failure stays one, a finished report whose file broke a rule is 3.
int reportExitCode(const PhaseReportRun& run, int result);
