// lumivector-report: the scope host's phase report as a program of its own on Linux, with the same
// options and output as its --report, the formats read through libsndfile, the timeline and the
// charts painted with Cairo. Also --merge, one summary from the summaries of several runs.
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "report/FileAccess.h"
#include "report/ReportBatchJob.h"
#include "report/ReportFromOptions.h"
#include "report/native/CairoTimeline.h"
#include "report/native/NativeAudio.h"
#include "report/native/NativeCharts.h"
#include "scopehost/app/Options.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"

namespace {

const char* const program = "lumivector-report";

// The signal that asked the run to stop (INT, TERM or HUP), 0 for none: the run removes its part
// files, leaves the previous set as it was and exits 128 + the signal, as a shell counts it.
volatile std::sig_atomic_t stopSignal = 0;

void askToStop(int signal) {
    stopSignal = signal;
}

void catchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = askToStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}
const int exitFailed = 1, exitUsage = 2;

int fail(const std::string& message, int code = exitFailed) {
    printText(stderr, "%s: %s\n", program, message.c_str());
    return code;
}

// One measuring thread for each core this process may run on (taskset narrows them), up to 16, as
// long as they fit in 64 MB: natively a run holds some 12 MB of its own, and a thread 0.3 MB and
// 1.1 MB for each 44.1 kHz of the rate (the FFT's tables, the meters, its part's windows waiting
// their turn). That makes sixteen at 44.1 and 48 kHz, eight at 192 kHz and two at 768 kHz.
int measuringThreads(double rate) {
    const double budgetMb = 44, threadOwnMb = 0.3, threadMbPer44k = 1.1;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int allowed = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
    const int n = allowed > 0 ? allowed : static_cast<int>(std::thread::hardware_concurrency());
    const int fit = static_cast<int>(budgetMb / (threadOwnMb + threadMbPer44k * rate / 44100.0));
    return std::max(1, std::min({n, 16, fit}));
}

// The scope host's options that a report takes too; the rest of its table drives its module or
// its window.
bool reportTakes(const OptionRecord& entry) {
    static const char* const shared[] = {"--help", "--list-options", "--wav", "--source-name",
                                         "--at",   "--name",         "--size"};
    for (const char* name : shared)
        if (std::string(entry.name) == name) return true;
    for (const OptionRecord& report : reportOptionRecords())
        if (std::string(entry.name) == report.name) return true;
    return false;
}

std::string usage() {
    std::string text =
        std::string("usage: lumivector-report --report DIR FILE... [options]\n"
                    "       lumivector-report --merge DIR... [--report INTO]\n"
                    "The phase report of whole recordings (") +
        nativeFormatNames +
        "), read as fast as the machine allows.\n"
        "Many files or folders: a report each in DIR/<name>/, and DIR/summary.csv and summary.json.\n"
        "--merge: one summary in INTO (default: the current folder) from the summaries of runs\n"
        "that each checked a share of the files (on several machines, say).\n";
    // The options shared with the scope host mean for a report what these say; the report's own
    // are the table's.
    static const std::pair<const char*, const char*> meanings[] = {
        {"--wav", "the recording (or just FILE); with --report several, or folders of them"},
        {"--source-name", "the name to show for the file just given, in its lines, JSON and charts"},
        {"--at", "the four charts at this moment only"},
        {"--name", "the charts' names begin with PREFIX"},
        {"--size", "each chart WxH pixels (default 488x429), the caption strip under it"}};
    for (OptionRecord entry : optionTable()) {
        if (!reportTakes(entry)) continue;
        for (const auto& m : meanings)
            if (std::string(entry.name) == m.first) entry.help = m.second;
        text += optionHelp(entry);
    }
    return text +
           "\nExit codes: 0 every file checked (and passed its rules), 3 a file failed a rule, 1 a file\n"
           "could not be read or a report not written (it outranks 3), 2 a wrong command line.\n";
}

std::string optionLines() {
    std::string text = "--merge\tflag\n";
    for (const OptionRecord& entry : optionTable()) {
        if (!reportTakes(entry)) continue;
        const char* kind = entry.value ? "value" : "flag";
        text += std::string(entry.name) + "\t" + kind + "\n";
        if (entry.alias) text += std::string(entry.alias) + "\t" + kind + "\n";
    }
    return text;
}

int reportMain(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
    if (std::find(args.begin(), args.end(), "--merge") != args.end()) {
        std::vector<std::string> folders;
        std::string into = ".";
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--merge") continue;
            if (args[i] == "--report") {
                if (i + 1 >= args.size() || args[i + 1].empty())
                    return fail("--report needs a folder", exitUsage);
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
        if (const OptionRecord* entry = findOption(a))
            if (!reportTakes(*entry))
                return fail(a + " is the scope host's (lumivector-host.exe); this program makes reports: " +
                                "--report DIR FILE...",
                            exitUsage);
    HostOptions options;
    std::string error;
    if (!parseHostOptions(args, options, error)) return fail(error, exitUsage);
    if (options.listOptions) {
        std::fputs(optionLines().c_str(), stdout);
        return 0;
    }
    if (options.report.folder.empty())
        return fail("this program makes reports: --report DIR FILE... (try --help)", exitUsage);

    ReportTools tools;
    tools.open = openNativeAudio;
    tools.timeline = paintCairoTimeline;
    tools.charts = nativeChartPainter();
    tools.threads = measuringThreads;
    tools.stopped = [] { return stopSignal != 0; };
    tools.progress = standardErrorIsTerminal();
    ReportShell shell;
    shell.program = program;
    shell.formats.isRecording = nativeRecordingName;
    shell.formats.names = nativeFormatNames;
    shell.warnOnFailure = true;
    return runReportOptions(options, tools, shell);
}

} // namespace

int main(int argc, char** argv) {
    prepareStandardOutput();
    catchStopSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = reportMain(args);
    std::fflush(stdout);
    return stopSignal ? 128 + stopSignal : code;
}
