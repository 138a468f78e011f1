#include "scopehost/report/ReportSummary.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

std::string number(bool defined, double v, int decimals) {
    if (!defined || !std::isfinite(v)) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string failedRules(const ReportVerdict* v, const char* between) {
    std::string text;
    if (!v) return text;
    for (size_t i = 0; i < v->failures.size(); ++i)
        text += (i ? between : "") + v->failures[i].rule + " (" + v->failures[i].reason + ")";
    return text;
}

} // namespace

std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string summaryVerdict(const SummaryEntry& e) {
    if (e.failed) return "error";
    if (!e.verdict || e.verdict->rules.empty()) return "checked";
    return e.verdict->passed() ? "pass" : "fail";
}

namespace {

// The whole file's figures of a summary row, in column order: the CSV and the JSON both list them.
struct Figure {
    const char* name;
    int decimals;
    bool (*get)(const SummaryEntry& e, double& value);
};

const PhaseTotals& totalsOf(const SummaryEntry& e) {
    return e.report->totals();
}

const Figure figures[] = {
    {"length_s", 3, [](const SummaryEntry& e, double& v) { return v = e.info->seconds, true; }},
    {"correlation", 4,
     [](const SummaryEntry& e, double& v) {
         const PhaseMeasures whole = measurePhase(totalsOf(e).sums);
         return v = whole.correlation, whole.hasCorrelation;
     }},
    {"worst_mono_loss_db", 2,
     [](const SummaryEntry& e, double& v) {
         return v = totalsOf(e).worstMonoLossDb, totalsOf(e).hasWorstMonoLoss;
     }},
    {"lowest_window_correlation", 4,
     [](const SummaryEntry& e, double& v) {
         return v = totalsOf(e).lowestCorrelation, totalsOf(e).hasLowestCorrelation;
     }},
    {"passages", 0,
     [](const SummaryEntry& e, double& v) {
         return v = static_cast<double>(e.report->passages().size()), true;
     }},
    {"delay_ms", 3,
     [](const SummaryEntry& e, double& v) {
         return v = totalsOf(e).whole.delay.milliseconds, totalsOf(e).whole.delay.found;
     }},
    {"delay_s", 3, [](const SummaryEntry& e, double& v) { return v = totalsOf(e).delayedSeconds, true; }},
    {"low_correlation", 4,
     [](const SummaryEntry& e, double& v) {
         return v = totalsOf(e).whole.bandCorrelation[bandLow], totalsOf(e).whole.hasBand[bandLow];
     }},
    {"mono_lu", 2,
     [](const SummaryEntry& e, double& v) {
         return v = totalsOf(e).whole.loudness.differenceLu, totalsOf(e).whole.loudness.hasDifference;
     }},
    {"dc_left_dbfs", 1,
     [](const SummaryEntry& e, double& v) { return v = totalsOf(e).input.dcLeftDbfs, totalsOf(e).hasInput; }},
    {"dc_right_dbfs", 1,
     [](const SummaryEntry& e, double& v) {
         return v = totalsOf(e).input.dcRightDbfs, totalsOf(e).hasInput;
     }},
};

std::string figureText(const Figure& f, const SummaryEntry& e) {
    double v = 0;
    const bool defined = f.get(e, v);
    return number(defined, v, f.decimals);
}

} // namespace

std::string summaryCsvHeader() {
    std::string header = "file,folder,verdict";
    for (const Figure& f : figures)
        header += std::string(",") + f.name;
    return header + ",input,failed_rules,error\n";
}

std::string summaryCsvRow(const SummaryEntry& e) {
    std::string row = csvCell(e.file) + "," + csvCell(e.folder) + "," + summaryVerdict(e);
    if (e.failed || !e.report || !e.info)
        return row + std::string(std::size(figures) + 3, ',') + csvCell(e.error) + "\n";
    for (const Figure& f : figures)
        row += "," + figureText(f, e);
    const PhaseTotals& t = totalsOf(e);
    std::string flags;
    if (t.hasInput)
        for (const std::string& f : inputFlagLines(t.input))
            flags += (flags.empty() ? "" : "; ") + f;
    row += "," + csvCell(flags) + "," + csvCell(failedRules(e.verdict, "; ")) + ",";
    return row + "\n";
}

std::string summaryJsonStart() {
    return "{\n  \"files\": [";
}

std::string summaryJsonEntry(const SummaryEntry& e, bool first) {
    std::string j = first ? "\n    {" : ",\n    {";
    j += "\"file\": " + jsonString(e.file) + ", \"folder\": " + jsonString(e.folder) +
         ", \"verdict\": " + jsonString(summaryVerdict(e));
    if (e.failed || !e.report || !e.info) return j + ", \"error\": " + jsonString(e.error) + "}";
    for (const Figure& f : figures) {
        const std::string text = figureText(f, e);
        j += std::string(", \"") + f.name + "\": " + (text.empty() ? "null" : text);
    }
    j += ", \"failed_rules\": [";
    if (e.verdict)
        for (size_t i = 0; i < e.verdict->failures.size(); ++i)
            j += std::string(i ? ", " : "") + "{\"rule\": " + jsonString(e.verdict->failures[i].rule) +
                 ", \"reason\": " + jsonString(e.verdict->failures[i].reason) + "}";
    return j + "]}";
}

std::string summaryJsonEnd(int files, int passed, int failedRules, int errors) {
    return std::string(files ? "\n  ],\n" : "],\n") + "  \"count\": " + std::to_string(files) +
           ",\n  \"passed\": " + std::to_string(passed) + ",\n  \"failed\": " + std::to_string(failedRules) +
           ",\n  \"errors\": " + std::to_string(errors) + "\n}\n";
}

namespace {

std::string lowered(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::vector<std::string> reportFolderNames(const std::vector<std::string>& files) {
    std::vector<std::string> full, base;
    for (const std::string& file : files) {
        std::string name = file;
        while (!name.empty() && (name.back() == '/' || name.back() == '\\'))
            name.pop_back();
        const size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos) name.erase(0, slash + 1);
        if (name.empty() || name == "." || name == "..") name = "file";
        full.push_back(name);
        const size_t dot = name.rfind('.');
        base.push_back(dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name);
    }
    std::vector<std::string> names, taken;
    for (size_t i = 0; i < files.size(); ++i) {
        // Where two files share a name but for the extension (a mix as WAV and as MP3), the
        // extension stays: each folder says which file it is.
        std::string name = base[i];
        for (size_t k = 0; k < files.size(); ++k)
            if (k != i && lowered(base[k]) == lowered(base[i]) && lowered(full[k]) != lowered(full[i]))
                name = full[i];
        std::string unique = name;
        for (int k = 2;; ++k) {
            bool used = false;
            for (const std::string& t : taken)
                used = used || t == lowered(unique);
            if (!used) break;
            unique = name + " (" + std::to_string(k) + ")";
        }
        names.push_back(unique);
        taken.push_back(lowered(unique));
    }
    return names;
}
