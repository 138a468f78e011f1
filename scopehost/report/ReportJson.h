// The report's JSON as values (nlohmann-json, header-only, on both targets): a report's file and
// the pieces a summary of many files takes from it. Platform-free.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scopehost/report/PhaseReportText.h"

nlohmann::ordered_json phaseReportJsonValue(const RecordingInfo& info, const PhaseReport& report,
                                            double chartsAtSeconds, const std::vector<std::string>& files,
                                            const ReportVerdict& verdict = ReportVerdict(),
                                            const std::vector<ChartFiles>& charts = {});
// Each failed rule as {"rule", "reason"}.
nlohmann::ordered_json failedRulesJson(const ReportVerdict& verdict);
// The text of a JSON file: two spaces an indent, ending in a line end.
std::string jsonText(const nlohmann::ordered_json& value);
