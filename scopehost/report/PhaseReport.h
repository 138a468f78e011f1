// A whole recording's phase report from its windows: the totals, the passages where the
// correlation stays below a threshold, and the moment worth picturing. One thread.
#pragma once

#include <vector>

#include "scopehost/report/PhaseWindows.h"

struct PhaseReportSettings {
    double threshold = -0.3;                // a passage's windows all have a correlation below this
    double minSeconds = 0.5;                // and it lasts at least this long
    double gateDbfs = phaseDefaultGateDbfs; // quieter windows count as silence for everything below
};

struct PhasePassage {
    double startSeconds = 0;
    double endSeconds = 0;
    double lowestCorrelation = 0;
    double worstMonoLossDb = 0;
};

// The headline figures (worst mono loss, lowest correlation, the share below 0) and the passages
// come from audible windows only (phaseAudible with the settings' gate).
struct PhaseTotals {
    PhaseSums sums; // of every frame: the whole-file measures
    double seconds = 0;
    double audibleSeconds = 0;   // windows not silent and not gated
    double gatedSeconds = 0;     // windows with sound below the gate
    double belowZeroSeconds = 0; // audible windows with a correlation below 0
    bool hasLowestCorrelation = false;
    double lowestCorrelation = 0;
    double lowestCorrelationSeconds = 0; // start of that window
    bool hasWorstMonoLoss = false;
    double worstMonoLossDb = 0;
    double worstMonoLossSeconds = 0; // start of that window
    bool hasLoudest = false;
    double loudestSeconds = 0; // middle of the loudest window
    double loudestMeanSquare = 0;
};

class PhaseReport {
  public:
    explicit PhaseReport(const PhaseReportSettings& settings = PhaseReportSettings());
    // Windows in time order, as PhaseWindowing gives them.
    void add(const PhaseWindow& window);
    // Closes a passage still open at the end of the file.
    void finish();

    const PhaseReportSettings& settings() const { return settings_; }
    const PhaseTotals& totals() const { return totals_; }
    const std::vector<PhasePassage>& passages() const { return passages_; } // by time

  private:
    void closePassage();

    PhaseReportSettings settings_;
    PhaseTotals totals_;
    std::vector<PhasePassage> passages_;
    bool open_ = false;
    PhasePassage current_;
};

// The passage with the lowest correlation (the first of equals), or null without one.
const PhasePassage* worstPassage(const std::vector<PhasePassage>& passages);

struct ReportMoment {
    double seconds = 0;
    bool inPassage = false; // the middle of the worst passage; else the loudest moment
};
ReportMoment reportMoment(const PhaseReport& report);
