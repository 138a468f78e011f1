/*
 * Builds a run's summary one file at a time. Each SummaryEntry becomes a JSON entry first, and the
 * CSV row is read back from that entry, so both show the same rounded figures. One table sets the
 * names, decimals and order of the figures for the header, the entry and the row. The JSON text
 * comes in pieces that carry their own commas and brackets, so start, entries and end must be
 * written in that order. Folder names are worked out apart from this, from the whole list of files
 * at once.
 */
#include "scopehost/report/ReportSummary.h"

#include "scopehost/report/ReportJson.h"
#include "scopehost/report/ReportNumbers.h"

#include <cctype>
#include <cmath>
#include <iterator>

// Quotes inside a quoted cell are doubled: 5" mix becomes "5"" mix".
std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// A failed report outranks any verdict it may carry, and a verdict with an empty rule list counts
// as none.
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
    // Writes the value and returns whether it is defined; the value means nothing when the result
    // is false.
    bool (*get)(const SummaryEntry& e, double& value);
};

const PhaseTotals& totalsOf(const SummaryEntry& e) {
    return e.report->totals();
}

// The order here is the column order. Each getter uses the comma operator: it assigns the value,
// then returns the flag after the comma.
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

} // namespace

// The fixed columns before and after the figures must stay in step with summaryCsvRow, which
// writes its cells in this order without looking at the header.
std::string summaryCsvHeader() {
    std::string header = "file,folder,verdict";
    for (const Figure& f : figures)
        header += std::string(",") + f.name;
    return header + ",input,failed_rules,error,warnings\n";
}

nlohmann::ordered_json summaryEntryJson(const SummaryEntry& e) {
    nlohmann::ordered_json j;
    j["file"] = e.file;
    j["folder"] = e.folder;
    j["verdict"] = summaryVerdict(e);
    // The figures read through both pointers, so without a report or its info the entry ends here,
    // with no figure keys at all.
    if (e.failed || !e.report || !e.info) {
        j["error"] = e.error;
        j["warnings"] = e.info ? e.info->warnings : std::vector<std::string>();
        return j;
    }
    for (const Figure& f : figures) {
        double v = 0;
        // JSON has no infinity or NaN, so such a value becomes null like an undefined one. The key
        // stays, and the CSV cell is left empty.
        const bool defined = f.get(e, v) && std::isfinite(v);
        j[f.name] = !defined          ? nlohmann::ordered_json(nullptr)
                    : f.decimals == 0 ? nlohmann::ordered_json(std::llround(v))
                                      : nlohmann::ordered_json(fixedValue(v, f.decimals));
    }
    const PhaseTotals& t = totalsOf(e);
    j["input"] = t.hasInput ? inputFlagLines(t.input) : std::vector<std::string>();
    j["failed_rules"] = e.verdict ? failedRulesJson(*e.verdict) : nlohmann::ordered_json::array();
    j["warnings"] = e.info->warnings;
    return j;
}

namespace {

// The separator goes in only once there is text before it. Anything but an array, such as the null
// of an absent key, gives an empty cell.
std::string joined(const nlohmann::ordered_json& list, const char* between,
                   std::string (*one)(const nlohmann::ordered_json&)) {
    std::string text;
    if (!list.is_array()) return text;
    for (const auto& item : list)
        text += (text.empty() ? "" : between) + one(item);
    return text;
}

std::string textOf(const nlohmann::ordered_json& v) {
    return v.is_string() ? v.get<std::string>() : std::string();
}

// Gives the rule with its reason in brackets: "mono-loss<-3 (worst mono loss -16.0 dB at 0:12.3)".
std::string ruleOf(const nlohmann::ordered_json& v) {
    return v.is_object() ? textOf(v.value("rule", nlohmann::ordered_json())) + " (" +
                               textOf(v.value("reason", nlohmann::ordered_json())) + ")"
                         : std::string();
}

} // namespace

std::string summaryCsvRow(const nlohmann::ordered_json& entry) {
    // The key is tested first because [] on a const JSON object must not be given an absent key.
    // An error entry has no figures, so those fields come back null.
    auto field = [&](const char* key) { return entry.contains(key) ? entry[key] : nlohmann::ordered_json(); };
    std::string row = csvCell(textOf(field("file"))) + "," + csvCell(textOf(field("folder"))) + "," +
                      textOf(field("verdict"));
    for (const Figure& f : figures) {
        const nlohmann::ordered_json v = field(f.name);
        // The comma is written even without a number, so that the later columns stay in place.
        row += ",";
        if (v.is_number()) row += fixedText(v.get<double>(), f.decimals);
    }
    row += "," + csvCell(joined(field("input"), "; ", textOf));
    row += "," + csvCell(joined(field("failed_rules"), "; ", ruleOf));
    row += "," + csvCell(textOf(field("error")));
    row += "," + csvCell(joined(field("warnings"), "; ", textOf));
    return row + "\n";
}

std::string summaryCsvRow(const SummaryEntry& entry) {
    return summaryCsvRow(summaryEntryJson(entry));
}

std::string summaryJsonStart() {
    return "{\n  \"files\": [";
}

// An entry takes one line. Bytes that are not valid UTF-8, as a file name may hold, are replaced;
// the default handler would throw.
std::string summaryJsonEntry(const nlohmann::ordered_json& entry, bool first) {
    return (first ? "\n    " : ",\n    ") +
           entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string summaryJsonEntry(const SummaryEntry& entry, bool first) {
    return summaryJsonEntry(summaryEntryJson(entry), first);
}

// A word that is none of the three known ones counts as an error, so the four counts always add up
// to `files`.
void SummaryCounts::add(const std::string& verdict) {
    ++files;
    if (verdict == "pass")
        ++passed;
    else if (verdict == "fail")
        ++failed;
    else if (verdict == "checked")
        ++unchecked;
    else
        ++errors;
}

// With no entries the bracket closes on the line that opened it, as "files": [], and otherwise on
// a line of its own.
std::string summaryJsonEnd(const SummaryCounts& c) {
    return std::string(c.files ? "\n  ],\n" : "],\n") + "  \"count\": " + std::to_string(c.files) +
           ",\n  \"passed\": " + std::to_string(c.passed) + ",\n  \"failed\": " + std::to_string(c.failed) +
           ",\n  \"errors\": " + std::to_string(c.errors) +
           ",\n  \"checked_without_rules\": " + std::to_string(c.unchecked) + "\n}\n";
}

std::string summaryCountsText(const SummaryCounts& c) {
    return std::to_string(c.files) + (c.files == 1 ? " file: " : " files: ") + std::to_string(c.passed) +
           " passed, " + std::to_string(c.failed) + " failed a rule, " + std::to_string(c.errors) +
           " errors, " + std::to_string(c.unchecked) + " checked without rules";
}

// Errors outrank failed rules: a run with both returns 1.
int summaryExitCode(const SummaryCounts& c) {
    return c.errors ? 1 : c.failed ? 3 : 0;
}

namespace {

std::string lowered(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Works in two passes, as a name depends on all the others: first each file's name with and
// without its extension, then the choice between them. The result has one name per file, in the
// same order.
std::vector<std::string> reportFolderNames(const std::vector<std::string>& files) {
    std::vector<std::string> full, base;
    for (const std::string& file : files) {
        std::string name = file;
        // Without this "mixes/" would leave nothing after its last slash.
        while (!name.empty() && (name.back() == '/' || name.back() == '\\'))
            name.pop_back();
        const size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos) name.erase(0, slash + 1);
        if (name.empty() || name == "." || name == "..") name = "file";
        full.push_back(name);
        // Only the last extension goes, and a dot in first place is no extension: ".wav" stays
        // whole.
        const size_t dot = name.rfind('.');
        base.push_back(dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name);
    }
    std::vector<std::string> names, taken;
    for (size_t i = 0; i < files.size(); ++i) {
        // Where two files share a name but for the extension (a mix as WAV and as MP3), the
        // extension stays: each folder says which file it is.
        std::string name = base[i];
        // "a/mix.wav" and "b/Mix.mp3" keep their extensions. "a/mix.wav" and "b/mix.wav" would
        // gain nothing from theirs, so both stay "mix" and the loop below numbers the second.
        for (size_t k = 0; k < files.size(); ++k)
            if (k != i && lowered(base[k]) == lowered(base[i]) && lowered(full[k]) != lowered(full[i]))
                name = full[i];
        std::string unique = name;
        // Each numbered try is checked again, as a file may itself be called "mix (2)"; the next
        // one then becomes "mix (3)".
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
