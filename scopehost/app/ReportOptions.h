// The phase report's part of the command line: --report DIR and its settings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scopehost/app/OptionRecord.h"
#include "scopehost/report/ChartMoments.h"
#include "scopehost/report/PhaseWindows.h"
#include "scopehost/report/QualityRules.h"

struct ReportOptions {
    std::string folder; // empty: no report
    double threshold = -0.3;
    double minSeconds = 0.5;
    double gateDbfs = phaseDefaultGateDbfs;
    std::vector<QualityRule> rules;           // --fail-if, in order
    bool charts = true;                       // --no-charts: the figures and the timeline only
    int passageCharts = defaultPassageCharts; // --passage-charts: the worst passages pictured at most
    bool passageChartsGiven = false;
};

// A file that fails a rule: the run goes on and exits with this.
const int exitRuleFailed = 3;

struct HostOptions;

// The report's options, in the order --help shows them (the option table's last section).
const std::vector<OptionRecord>& reportOptionRecords();
// After the whole line: the report needs --wav and the headless run, and brings its own folder.
bool checkReportOptions(const HostOptions& options, bool snapshotGiven, std::string& error);
