/*
 * Turns the parsed command line into a report request and chooses between one report and a batch.
 * A single file goes through runReportJob, its closing lines and exit code decided here; more than
 * one file, or a folder, goes to runReportBatch, which prints its own.
 */
#include "report/ReportFromOptions.h"

#include "report/FileAccess.h"
#include "scopehost/hostlib/ConsoleText.h"

ReportRequest reportRequest(const HostOptions& options) {
    ReportRequest request;
    request.path = options.wavPath;
    request.label = options.wavLabel;
    request.folder = options.report.folder;
    request.settings = options.report;
    request.at = options.at;
    request.namePrefix = options.namePrefix;
    request.pictureWidth = options.pictureWidth;
    request.pictureHeight = options.pictureHeight;
    return request;
}

int runReportOptions(const HostOptions& options, ReportTools tools, const ReportShell& shell) {
    const ReportRequest request = reportRequest(options);
    // One folder is enough for a batch, even if it holds a single recording.
    if (!options.moreFiles.empty() || isFolder(options.wavPath)) {
        // The first file is kept apart from the others in the options; it is put in front in both
        // lists, so that paths and labels stay matched.
        std::vector<std::string> given = {options.wavPath}, labels = {options.wavLabel};
        given.insert(given.end(), options.moreFiles.begin(), options.moreFiles.end());
        labels.insert(labels.end(), options.moreLabels.begin(), options.moreLabels.end());
        // tools came by value, so the caller's copy keeps its setting.
        tools.progress = false;
        return runReportBatch(request, given, labels, tools, shell.formats, shell.program);
    }
    const ReportOutcome outcome = runReportJob(request, tools);
    if (!outcome.ok) {
        if (shell.warnOnFailure)
            for (const std::string& warning : outcome.info.warnings)
                printText(stderr, "%s: warning: %s\n", shell.program, warning.c_str());
        printText(stderr, "%s: %s\n", shell.program, outcome.error.c_str());
        return 1;
    }
    for (const std::string& line : reportEndLines(outcome))
        printText(stdout, "%s\n", line.c_str());
    return outcome.verdict.passed() ? 0 : exitRuleFailed;
}
