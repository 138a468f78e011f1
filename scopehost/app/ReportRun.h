// The phase report of a whole recording (--report): read as fast as the machine allows, the
// CSV, JSON and timeline written into the report's folder, and the moment for the four charts
// chosen. Main thread.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "scopehost/app/Options.h"

struct PhaseReportRun {
    bool ran = false;
    std::vector<std::string> summary; // printed at the very end
};

// 0 when the three files were written, 1 otherwise (with a one-line reason on stderr). Points
// the headless run that follows at the moment to picture (options.at, unless the user gave
// one) under that moment's name (options.namePrefix, likewise), into the report's folder.
int runPhaseReport(HostOptions& options, PhaseReportRun& run);
void printReportSummary(const PhaseReportRun& run, std::FILE* out);
