/*
 * Decides what belongs to a report's set in two ways: by the list in a set's JSON, and by a fixed
 * pattern of file names. Both functions work on strings alone and leave the disk untouched.
 */
#include "report/ReportSet.h"

#include <nlohmann/json.hpp>

const char* const reportJsonName = "phase-report.json";

std::vector<std::string> earlierSetNames(const std::string& jsonText) {
    std::vector<std::string> names;
    // With exceptions off, broken text parses to a discarded value, which is no object, so the
    // list stays empty.
    const nlohmann::json json = nlohmann::json::parse(jsonText, nullptr, false);
    if (!json.is_object()) return names;
    const auto files = json.find("files");
    if (files == json.end() || !files->is_array()) return names;
    names.reserve(files->size());
    for (const auto& item : *files) {
        if (!item.is_string()) continue;
        const std::string& name = item.get_ref<const std::string&>();
        // Names within the folder only: a JSON is no licence to remove anything elsewhere.
        if (!name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

// The first three must match whole, a chart by its ending: "a-polar-linear.png" counts,
// "a-phase-report.csv" does not.
bool ofAReportSet(const std::string& name) {
    static const char* const own[] = {"phase-report.csv", "phase-report.png", "phase-report.json"};
    static const char* const charts[] = {"lissajous-left-right.png", "lissajous-mid-side.png",
                                         "polar-linear.png", "polar-circular.png"};
    for (const char* n : own)
        if (name == n) return true;
    for (const char* c : charts) {
        const std::string chart = c;
        // The length test comes first: for a shorter name the subtraction would wrap and compare
        // would throw.
        if (name.size() >= chart.size() && name.compare(name.size() - chart.size(), chart.size(), chart) == 0)
            return true;
    }
    return false;
}
