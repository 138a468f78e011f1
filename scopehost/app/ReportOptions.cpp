#include "scopehost/app/ReportOptions.h"

#include "scopehost/app/Options.h"
#include "scopehost/hostlib/NumberText.h"

int takeReportOption(const std::vector<std::string>& args, size_t& i, HostOptions& options,
                     std::string& error) {
    const std::string& a = args[i];
    if (a == "--no-charts") {
        options.report.charts = false;
        return 1;
    }
    if (a != "--fail-if" && a != "--report" && a != "--phase-threshold" && a != "--phase-min-seconds" &&
        a != "--gate" && a != "--passage-charts")
        return 0;
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return -1;
    }
    const std::string& v = args[++i];
    ReportOptions& r = options.report;
    if (a == "--fail-if") {
        QualityRule rule;
        if (!parseQualityRule(v, rule, error)) return -1;
        r.rules.push_back(rule);
    } else if (a == "--report") {
        if (v.empty()) {
            error = "--report needs a folder";
            return -1;
        }
        r.folder = v;
    } else if (a == "--phase-threshold") {
        if (!parseFiniteNumber(v, r.threshold) || r.threshold < -1 || r.threshold > 1) {
            error = "--phase-threshold takes a correlation from -1 to 1, not '" + v + "'";
            return -1;
        }
    } else if (a == "--passage-charts") {
        if (!parseWholeNumber(v, 0, mostPassageCharts, r.passageCharts)) {
            error = "--passage-charts takes a whole number of passages from 0 to " +
                    std::to_string(mostPassageCharts) + ", not '" + v + "'";
            return -1;
        }
        r.passageChartsGiven = true;
    } else if (a == "--gate") {
        if (!parseFiniteNumber(v, r.gateDbfs) || r.gateDbfs < -phaseDbLimit || r.gateDbfs > 0) {
            error = "--gate takes a level in dBFS from -120 to 0, not '" + v + "'";
            return -1;
        }
    } else if (!parseFiniteNumber(v, r.minSeconds) || r.minSeconds < 0 || r.minSeconds > 86400) {
        error = "--phase-min-seconds takes a number of seconds from 0 to 86400, not '" + v + "'";
        return -1;
    }
    return 1;
}

bool checkReportOptions(const HostOptions& options, bool snapshotGiven, std::string& error) {
    const ReportOptions& r = options.report;
    const ReportOptions defaults;
    if (r.folder.empty()) {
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

std::string reportUsage() {
    return "\n"
           "Phase report (reads the whole --wav file as fast as it can, not in real time):\n"
           "  --report DIR        writes phase-report.csv (per 100 ms: correlation, balance, width, peaks,\n"
           "                      mono loss), phase-report.json (the whole file and its passages),\n"
           "                      phase-report.png (the timeline) and the four charts at the middle\n"
           "                      of each of the worst passages (or at the loudest moment), each named\n"
           "                      and captioned with its moment, into DIR, made if missing; a set\n"
           "                      replaces the folder's previous one, whole or not at all\n"
           "  --phase-threshold C a passage is where the correlation stays below C (default -0.3)\n"
           "  --phase-min-seconds S  for at least S seconds (default 0.5)\n"
           "  --gate DB           windows quieter than DB dBFS RMS (each channel's DC removed) count as\n"
           "                      silence for the headline figures, the passages and the timeline\n"
           "                      (default -70; -120 keeps all but digital silence)\n"
           "  --fail-if RULE      exit 3 when the file breaks RULE (repeatable): passage, mono-loss<DB,\n"
           "                      mono-lu<LU, correlation<C, low-correlation<C, delay>MS, dc>DBFS\n"
           "  --passage-charts N  the charts of the N worst passages at most (default 8; 0 the worst alone)\n"
           "  --no-charts         the figures and the timeline only, without the four charts\n";
}
