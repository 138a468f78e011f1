// The phase report of a whole recording (--report): read as fast as the machine allows, the
// CSV, JSON and timeline written into the report's folder, and the moment for the four charts
// chosen. Main thread.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/host/Options.h"

struct PhaseReportRun {
    bool ran = false;
    std::vector<std::string> summary; // printed at the very end
};

// 0 when the three files were written, 1 otherwise (with a one-line reason on stderr). Sets
// options.report.chartsAt and chartPrefix for the headless run that pictures the charts.
int runPhaseReport(HostOptions& options, PhaseReportRun& run);
void printReportSummary(const PhaseReportRun& run, std::FILE* out);
