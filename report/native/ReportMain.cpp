// lumivector-report: the scope host's phase report as a program of its own on Linux, with the same
// options and output as its --report, the formats read through libsndfile, the timeline and the
// charts painted with Cairo. Also --merge, one summary from the summaries of several runs.
#include <thread>

#include <cstdio>
#include <string>
#include <vector>

#include "report/ReportBatchJob.h"
#include "report/ReportJob.h"
#include "report/native/CairoTimeline.h"
#include "report/native/NativeAudio.h"
#include "report/native/NativeCharts.h"
#include "scopehost/app/Options.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"
#include "report/FileAccess.h"

namespace {

const char* const program = "lumivector-report";
const int exitFailed = 1, exitUsage = 2;

int fail(const std::string& message, int code = exitFailed) {
    printText(stderr, "%s: %s\n", program, message.c_str());
    return code;
}

// Natively a measuring thread costs little memory (some 1.5 MB at 44.1 kHz): one a core, to 16.
int measuringThreads() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::min(cores, 16u));
}

std::string usage() {
    return std::string("usage: lumivector-report --report DIR FILE... [options]\n"
                       "       lumivector-report --merge DIR... [--report INTO]\n"
                       "The phase report of whole recordings (") +
           nativeFormatNames +
           "), read as fast as the machine allows.\n"
           "Many files or folders: a report each in DIR/<name>/, and DIR/summary.csv and summary.json.\n"
           "--merge: one summary in INTO (default: the current folder) from the summaries of runs\n"
           "that each checked a share of the files (on several machines, say).\n"
           "  --wav FILE          the recording (or just FILE; several, or folders, with --report)\n"
           "  --source-name NAME  the name to show for the file just given\n"
           "  --at SECONDS        the charts at this moment only\n"
           "  --name PREFIX       the charts' names begin with PREFIX\n"
           "  --size WxH          each chart W by H pixels\n" +
           reportUsage() +
           "\nExit codes: 0 every file checked (and passed its rules), 3 a file failed a rule, 1 a file\n"
           "could not be read or a report not written (it outranks 3), 2 a wrong command line.\n";
}

// Options of the scope host that drive its module or its window: not this program's.
bool hostOnly(const std::string& a) {
    static const char* const names[] = {"--live", "--tour", "--list-properties", "--version", "--module",
                                        "--block-length", "--sample-format", "--verbose", "-v", "--signal",
                                        "--rate", "--snapshot", "--seconds", "--set"};
    for (const char* n : names)
        if (a == n) return true;
    return false;
}

int reportMain(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
    if (!args.empty() && args[0] == "--merge") {
        std::vector<std::string> folders;
        std::string into = ".";
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--report") {
                if (i + 1 >= args.size() || args[i + 1].empty()) return fail("--report needs a folder", exitUsage);
                into = args[++i];
            } else if (!args[i].empty() && args[i][0] == '-') {
                return fail("--merge takes folders and --report INTO, not '" + args[i] + "'", exitUsage);
            } else {
                folders.push_back(args[i]);
            }
        }
        if (folders.empty()) return fail("--merge needs the folders of the summaries to merge", exitUsage);
        return mergeSummaries(folders, into, program);
    }
    for (const std::string& a : args)
        if (hostOnly(a))
            return fail(a + " is the scope host's (lumivector-host.exe); this program makes reports: " +
                            "--report DIR FILE...",
                        exitUsage);
    HostOptions options;
    std::string error;
    if (!parseHostOptions(args, options, error)) return fail(error, exitUsage);
    if (options.report.folder.empty())
        return fail("this program makes reports: --report DIR FILE... (try --help)", exitUsage);

    ReportRequest request;
    request.path = options.wavPath;
    request.label = options.wavLabel;
    request.folder = options.report.folder;
    request.settings = options.report;
    request.at = options.at;
    request.namePrefix = options.namePrefix;
    request.pictureWidth = options.pictureWidth;
    request.pictureHeight = options.pictureHeight;

    ReportTools tools;
    tools.open = openNativeAudio;
    tools.timeline = paintCairoTimeline;
    tools.charts = nativeChartPainter();
    tools.threads = measuringThreads();

    if (!options.moreFiles.empty() || isFolder(options.wavPath)) {
        std::vector<std::string> given = {options.wavPath}, labels = {options.wavLabel};
        given.insert(given.end(), options.moreFiles.begin(), options.moreFiles.end());
        labels.insert(labels.end(), options.moreLabels.begin(), options.moreLabels.end());
        BatchFormats formats;
        formats.isRecording = nativeRecordingName;
        formats.names = nativeFormatNames;
        tools.progress = false;
        return runReportBatch(request, given, labels, tools, formats, program);
    }
    const ReportOutcome outcome = runReportJob(request, tools);
    if (!outcome.ok) {
        for (const std::string& warning : outcome.info.warnings)
            printText(stderr, "%s: warning: %s\n", program, warning.c_str());
        return fail(outcome.error);
    }
    for (const std::string& line : reportEndLines(outcome))
        printText(stdout, "%s\n", line.c_str());
    return outcome.verdict.passed() ? 0 : exitRuleFailed;
}

} // namespace

int main(int argc, char** argv) {
    prepareStandardOutput();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = reportMain(args);
    std::fflush(stdout);
    return code;
}
