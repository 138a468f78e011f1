// The phase report as text: the CSV of its windows, the JSON of the whole file and the few
// lines the host prints at the end. Platform-free; the host writes the files.
#pragma once

#include <string>
#include <vector>

#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/QualityRules.h"
#include "scopehost/report/ReportNumbers.h"

struct RecordingInfo {
    std::string name;   // as the user named the file
    double seconds = 0; // frames over the rate
    double sampleRate = 0;
    int channels = 0;
    std::vector<std::string> warnings; // the decoder's: a frame skipped, a length short of the header's
};

// The header line and one line per window, each ending in "\n". Undefined measures are empty.
// The phase columns come first, then the diagnoses: delay_ms (> 0: the right channel later;
// empty where none is named), the three bands' correlations and mono_lu (the fold's momentary
// loudness against the pair's).
std::string phaseCsvHeader();
std::string phaseCsvRow(const PhaseWindow& window, const WindowDiagnosis& diagnosis);
// The same, appended to `row`.
void appendPhaseCsvRow(std::string& row, const PhaseWindow& window, const WindowDiagnosis& diagnosis);
// The phase columns alone.
std::string phaseCsvRow(const PhaseWindow& window);
void appendPhaseCsvRow(std::string& row, const PhaseWindow& window);

// The rules a file was checked against and those it failed; none checked: no verdict.
struct ReportVerdict {
    std::vector<std::string> rules;
    std::vector<RuleFailure> failures;
    bool passed() const { return failures.empty(); }
};

// A moment whose charts the set holds: its passage's number by time (0 for none) and its files.
struct ChartFiles {
    double seconds = 0;
    int passage = 0;
    std::vector<std::string> files;
};

// `chartsAtSeconds`: the moment pictured (the worst passage's); `files`: every file of the
// report's set, by name in its folder, the JSON's own included; `charts`: the moments pictured.
std::string phaseReportJson(const RecordingInfo& info, const PhaseReport& report, double chartsAtSeconds,
                            const std::vector<std::string>& files,
                            const ReportVerdict& verdict = ReportVerdict(),
                            const std::vector<ChartFiles>& charts = {});
// The diagnoses' line, the input's lines, and the verdict's (only with rules), for the summary.
std::vector<std::string> diagnosisLines(const PhaseReport& report);
std::string verdictLine(const std::string& name, const ReportVerdict& verdict);
// "right 1.00 ms late", or "no delay" when none is named.
std::string delayOrNone(const DelayEstimate& delay);

// The whole file's figures: "3:20.0, correlation +0.42, balance +0.3 dB (left), width 0.61".
std::string wholeFileText(const RecordingInfo& info, const PhaseReport& report);
// Three or four lines, without line ends: the whole file, the passages, the worst mono loss,
// and where the charts were taken.
std::vector<std::string> phaseSummaryLines(const RecordingInfo& info, const PhaseReport& report,
                                           const ReportMoment& moment);

// Every time the report shows goes through one rounding, to the millisecond: the summary, the
// charts' names and the JSON agree.
double roundedToMilliseconds(double seconds);
// Seconds with as many decimals as its milliseconds need, one at least: "12.5", "0.25", "2.75".
std::string secondsText(double seconds);
// clockText with secondsText's decimals: "0:02.75", "3:20.9", "1:02:05.3".
std::string clockTextExact(double seconds);
