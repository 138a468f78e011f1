// The phase report as text: the CSV of its windows, the JSON of the whole file and the few
// lines the host prints at the end. Platform-free; the host writes the files.
#pragma once

#include <string>
#include <vector>

#include "scopehost/report/PhaseReport.h"

struct RecordingInfo {
    std::string name; // as the user named the file
    double seconds = 0;
    double sampleRate = 0;
    int channels = 0;
};

// The header line and one line per window, each ending in "\n". Undefined measures are empty.
std::string phaseCsvHeader();
std::string phaseCsvRow(const PhaseWindow& window);

std::string phaseReportJson(const RecordingInfo& info, const PhaseReport& report);

// Three or four lines, without line ends: the whole file, the passages, the worst mono loss,
// and where the charts were taken.
std::vector<std::string> phaseSummaryLines(const RecordingInfo& info, const PhaseReport& report,
                                           const ReportMoment& moment);

// "1:05.3", "1:02:05.3": minutes and seconds (hours when there are any), `decimals` places.
std::string clockText(double seconds, int decimals);
// Text as a JSON string literal, quotes included; bytes from 0x80 on pass unchanged.
std::string jsonString(const std::string& text);
