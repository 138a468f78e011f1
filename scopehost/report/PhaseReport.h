// A whole recording's phase report from its windows: the totals, the passages where the
// correlation stays below a threshold, and the moment worth picturing. One thread.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "scopehost/report/InputFlags.h"
#include "scopehost/report/PassageFinder.h"
#include "scopehost/report/PhaseWindows.h"
#include "scopehost/report/ReportAnalysis.h"

struct PhaseReportSettings {
    double threshold = -0.3; // a passage's windows (at a hop of 10 ms) all have a correlation below this
    double minSeconds = 0.5; // and it lasts at least this long, to the 10 ms its edges are found to
    double gateDbfs = phaseDefaultGateDbfs; // quieter windows count as silence for everything below
    double sampleRate = 0;                  // for the delays of spans; 0 gives none
};

// A span's diagnoses from the sums of its windows: the delay of its summed cross-correlation, the
// correlation of each band, and its integrated loudness folded to mono against the pair.
struct SpanDiagnosis {
    bool hasDiagnoses = false; // any window of the span came with them
    DelayEstimate delay;
    std::array<bool, bandCount> hasBand{};
    std::array<double, bandCount> bandCorrelation{};
    IntegratedLoudness loudness;
};

// Audible windows that name a delay, by its size: seconds per 0.01 ms, -5 to +5 ms.
const int delayHistogramBins = 1001;
const int delayHistogramZero = 500;
int delayHistogramBin(double milliseconds);

// A span's delay is the peak of its summed curve where its windows bear it out: at least this
// share of the windows with a curve name it themselves (within delaySpanAgreementMs), each having
// checked it band by band. A bass inverted through a passage sums to a peak no window names.
const double delaySpanMinShare = 0.5;
const double delaySpanAgreementMs = 0.05;

class SpanDiagnoses {
  public:
    // `withLoudness` false: the span's loudness comes from elsewhere (the whole file's meter).
    void add(const WindowDiagnosis& d, bool withLoudness = true);
    SpanDiagnosis result(double sampleRate) const;
    void clear();

  private:
    bool any_ = false;
    int curves_ = 0;         // windows with a delay curve of sound
    std::vector<int> named_; // those naming a delay, by delayHistogramBin
    DelayCurve curve_;
    std::array<PhaseSums, bandCount> bands_;
    LoudnessSpan loudness_;
};

struct PhasePassage {
    double startSeconds = 0;
    double endSeconds = 0;
    double lowestCorrelation = 0;
    double worstMonoLossDb = 0;
    SpanDiagnosis diagnosis;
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
    // The diagnoses of the whole file's audible windows (its loudness and input come at the end,
    // from the analysis). Its delay is the one its windows name for the longest time (within
    // 0.02 ms), not that of the summed curve: aligned and late stretches would sum to a lag
    // between them that no stretch has.
    SpanDiagnosis whole;
    double delayedSeconds = 0;        // how long the windows name that delay
    bool hasWorstShortTermLu = false; // the fold's worst 3 s against the pair, audible windows only
    double worstShortTermLu = 0;
    double worstShortTermLuSeconds = 0; // start of the window that ends those 3 s
    std::vector<double> delayHistogram = std::vector<double>(delayHistogramBins, 0.0);
    bool hasInput = false;
    InputFlags input;
};

// Seconds of audible windows whose named delay exceeds `ms` (at the 0.01 ms the report prints).
double secondsDelayedBeyond(const PhaseTotals& totals, double ms);

class PhaseReport {
  public:
    explicit PhaseReport(const PhaseReportSettings& settings = PhaseReportSettings());
    // Windows in time order, as PhaseWindowing gives them.
    void add(const PhaseWindow& window);
    void add(const PhaseWindow& window, const WindowDiagnosis& diagnosis);
    // What only the whole stream gives: integrated loudness and the input's flags.
    void setWhole(const IntegratedLoudness& loudness, const InputFlags& input);
    // Closes a passage still open at the end of the file.
    void finish();

    const PhaseReportSettings& settings() const { return settings_; }
    const PhaseTotals& totals() const { return totals_; }
    const std::vector<PhasePassage>& passages() const { return passages_; } // by time

  private:
    // An audible window's diagnoses while a passage may still take it: a passage holds the
    // windows whose middle lies within it.
    struct Held {
        double middle;
        WindowDiagnosis diagnosis;
    };
    void takeHeld();
    void closed(const PassageSpan& span);

    PhaseReportSettings settings_;
    PhaseTotals totals_;
    std::vector<PhasePassage> passages_;
    PassageFinder finder_;
    std::vector<PassageSpan> spans_;
    std::deque<Held> held_;
    SpanDiagnoses passageDiagnoses_, wholeDiagnoses_;
};

// The passage with the lowest correlation (the first of equals), or null without one.
const PhasePassage* worstPassage(const std::vector<PhasePassage>& passages);

struct ReportMoment {
    double seconds = 0;
    bool inPassage = false; // the middle of the worst passage; else the loudest moment
};
ReportMoment reportMoment(const PhaseReport& report);
