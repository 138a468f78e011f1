/*
 * Turns the report's command-line words into settings and then judges them as a whole. Each
 * record's handler parses one value and stores it in the report part of the host options, or
 * returns false with a reason. Conflicts between options are left to the final check, because a
 * handler cannot know what comes later on the line. That check stops at the first conflict, so one
 * reason is given at a time.
 */
#include "scopehost/app/ReportOptions.h"

#include "scopehost/app/Options.h"
#include "scopehost/hostlib/NumberText.h"

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<OptionRecord>& reportOptionRecords() {
    static const std::vector<OptionRecord> records = {
        {"--report", nullptr, "DIR",
         "Phase report (reads the whole --wav file as fast as it can, not in real time):",
         "writes phase-report.csv (per 100 ms: correlation, balance, width, peaks,\n"
         "mono loss), phase-report.json (the whole file and its passages),\n"
         "phase-report.png (the timeline) and the four charts at the middle\n"
         "of each of the worst passages (or at the loudest moment), each named\n"
         "and captioned with its moment, into DIR, made if missing; a set\n"
         "replaces the folder's previous one, whole or not at all",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string&) {
             o.report.folder = v;
             return true;
         }},
        {"--phase-threshold", nullptr, "C", nullptr,
         "a passage is where the correlation stays below C (default -0.3)",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string& error) {
             double c = 0;
             // Both ends are accepted. The value is parsed into a local, so a refused one leaves
             // the setting as it was.
             if (!parseFiniteNumber(v, c) || c < -1 || c > 1) {
                 error = "--phase-threshold takes a correlation from -1 to 1, not '" + v + "'";
                 return false;
             }
             o.report.threshold = c;
             return true;
         }},
        {"--phase-min-seconds", nullptr, "S", nullptr, "for at least S seconds (default 0.5)",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string& error) {
             double s = 0;
             if (!parseFiniteNumber(v, s) || s < 0 || s > 86400) {
                 error = "--phase-min-seconds takes a number of seconds from 0 to 86400, not '" + v + "'";
                 return false;
             }
             o.report.minSeconds = s;
             return true;
         }},
        {"--gate", nullptr, "DB", nullptr,
         "windows quieter than DB dBFS RMS (each channel's DC removed) count as\n"
         "silence for the headline figures, the passages and the timeline\n"
         "(default -70; -120 keeps all but digital silence)",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string& error) {
             double db = 0;
             // The lower bound comes from phaseDbLimit, but the message and the help spell out
             // -120: change them together.
             if (!parseFiniteNumber(v, db) || db < -phaseDbLimit || db > 0) {
                 error = "--gate takes a level in dBFS from -120 to 0, not '" + v + "'";
                 return false;
             }
             o.report.gateDbfs = db;
             return true;
         }},
        {"--fail-if", nullptr, "RULE", nullptr,
         "exit 3 when the file breaks RULE (repeatable): passage, mono-loss<DB,\n"
         "mono-lu<LU, correlation<C, low-correlation<C, delay>MS, dc>DBFS",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string& error) {
             QualityRule rule;
             if (!parseQualityRule(v, rule, error)) return false;
             // Appends where the other handlers assign, so each accepted rule is kept, in the
             // order given.
             o.report.rules.push_back(rule);
             return true;
         }},
        {"--passage-charts", nullptr, "N", nullptr,
         "the charts of the N worst passages at most (default 8; 0 the worst alone)",
         [](const std::string& v, HostOptions& o, OptionsSeen&, std::string& error) {
             if (!parseWholeNumber(v, 0, mostPassageCharts, o.report.passageCharts)) {
                 error = "--passage-charts takes a whole number of passages from 0 to " +
                         std::to_string(mostPassageCharts) + ", not '" + v + "'";
                 return false;
             }
             // Needed because the value alone cannot show that the option was given: 8 is also the
             // default.
             o.report.passageChartsGiven = true;
             return true;
         }},
        {"--no-charts", nullptr, nullptr, nullptr,
         "the figures and the timeline only, without the four charts",
         [](const std::string&, HostOptions& o, OptionsSeen&, std::string&) {
             o.report.charts = false;
             return true;
         }},
    };
    return records;
}

// An empty folder means no report, and then the only question is whether a report setting was
// given without one. With a folder, the recording, the mode and the chart options are checked in
// turn.
bool checkReportOptions(const HostOptions& options, bool snapshotGiven, std::string& error) {
    const ReportOptions& r = options.report;
    const ReportOptions defaults;
    if (r.folder.empty()) {
        // The numbers count as given when they differ from their defaults: --gate -60 alone is
        // refused, while --gate -70 alone changes nothing and passes. --passage-charts is caught
        // by its flag, whatever its value.
        if (r.threshold != defaults.threshold || r.minSeconds != defaults.minSeconds ||
            r.gateDbfs != defaults.gateDbfs || !r.rules.empty() || !r.charts || r.passageChartsGiven) {
            error = "--phase-threshold, --phase-min-seconds, --gate, --fail-if, --no-charts and "
                    "--passage-charts go with --report";
            return false;
        }
        return true;
    }
    if (options.wavPath.empty()) {
        error = "--report needs a recording: --wav FILE";
        return false;
    }
    if (options.mode != headlessMode) {
        error = "--report cannot go with --live, --tour or --list-properties";
        return false;
    }
    // A moment of 0 or later means one was asked for, and that leaves no passages to choose among.
    // When --no-charts and --at are both present, the message names --no-charts.
    if (r.passageChartsGiven && (!r.charts || options.at >= 0)) {
        error = r.charts ? "--passage-charts cannot go with --at, which pictures its one moment"
                         : "--passage-charts cannot go with --no-charts";
        return false;
    }
    if (snapshotGiven) {
        error = "--report writes its charts into its own folder; leave out --snapshot";
        return false;
    }
    return true;
}
