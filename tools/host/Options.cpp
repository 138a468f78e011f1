/*
 * Turns the command line into HostOptions and holds the help text. parseHostOptions works in two
 * stages: a loop takes the arguments one by one and checks each value alone, then the checks after
 * it judge combinations, so the order of the arguments does not matter for those. The first
 * problem ends the parse with a message in error, and options may by then be partly filled, so a
 * caller must not use them after false.
 */
#include "tools/host/Options.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>

namespace {

// The whole text must be a number: "12x" stops at the x and is refused. Empty text needs its own
// test, because strtol would read it as 0 with nothing left over. On failure out keeps its value;
// tighter ranges are up to the caller.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != 0 || v < -2147483647L || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" and turns a huge number such as 1e999 into infinity, so
    // being finite is tested separately.
    if (*end != 0 || !std::isfinite(v) || v < 0.0) return false;
    out = v;
    return true;
}

std::string signalNames() {
    std::string names;
    // Relies on the SignalKind values running from 0 without gaps, as does the loop in hostUsage.
    for (int k = 0; k < signalKindCount; ++k) {
        if (k) names += ", ";
        names += signalName(static_cast<SignalKind>(k));
    }
    return names;
}

} // namespace

std::string defaultModulePath() {
    char path[MAX_PATH] = {0};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    size_t slash = dir.find_last_of("\\/");
    dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
    return dir + "Lumivector.dll";
}

std::string hostUsage() {
    std::string text =
        "usage: lumivector-host [options]\n"
        "Loads the effect module, feeds it audio in real time on its own thread and shows its charts.\n"
        "\n"
        "What it does:\n"
        "  (default)           headless: plays the source, shows each of the four charts in turn and\n"
        "                      writes one PNG per chart into --snapshot's folder, then exits (0 when all\n"
        "                      four pictures were written). Chart k is pictured with the source played\n"
        "                      from 4*k seconds on, so the demo puts a different signal on each chart.\n"
        "  --live              a display exists: show the window and run until it is closed (or Ctrl+C,\n"
        "                      or --seconds). Never combine with --snapshot.\n"
        "  --list-properties   print the effect's properties (after any --set) and exit\n"
        "  --tour              call every slot of the effect once and print the answers\n"
        "\n"
        "Source (one of):\n"
        "  --signal NAME       a built-in test signal (default demo):\n";
    for (int k = 0; k < signalKindCount; ++k) {
        const SignalKind s = static_cast<SignalKind>(k);
        std::string name = signalName(s);
        // Pads the name to 11 columns so that the descriptions line up; "demo" gets 7 spaces. A
        // name must not be longer than 11 characters, as the unsigned difference would wrap to a
        // huge count.
        text += "                        " + name + std::string(11 - name.size(), ' ') +
                signalDescription(s) + "\n";
    }
    text +=
        "  --wav FILE          a WAV file (PCM 8/16/24/32-bit or float, any rate, mono or more channels),\n"
        "                      played in a loop at its own rate\n"
        "  --rate HZ           sample rate of the test signals (default 44100)\n"
        "\n"
        "Effect settings (set through setParameter, as a host restoring a project does):\n"
        "  --set NAME=VALUE    e.g. --set Samples=2048 --set \"Chart Type=Polar Circular\"\n"
        "                      --set Smooth=0.3 --set Normalize=OFF, or by index: --set 0=2048\n"
        "\n"
        "Host:\n"
        "  --snapshot DIR      where headless pictures go (default: snapshots, made if missing)\n"
        "  --seconds S         with --live: stop after S seconds (default: run until closed)\n"
        "  --module PATH       the effect module to load (default: Lumivector.dll beside this program)\n"
        "  --block-length N    samples per block the host announces and feeds (default 512)\n"
        "  --sample-format F   16 or 32: the integer scale the host feeds (default 16)\n"
        "  --verbose           print the host callbacks as they arrive (settingChanged with the new\n"
        "                      value); display brackets are counted, not printed\n"
        "  --help              this text\n";
    // The report options describe themselves in their own text, which must be kept in step with
    // takeReportOption.
    return text + reportUsage();
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    // These remember that an option was typed. The stored value cannot tell, since it may equal
    // the default.
    bool snapshotGiven = false, secondsGiven = false, signalGiven = false;
    // Each mode option overwrites options.mode, so the count is what reveals a conflict after the
    // loop.
    int modes = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves the loop's own index onto it, so the loop
        // carries on behind it. For "--rate 48000" the index ends on 48000, while a still refers
        // to --rate for the error messages. The value is taken as it stands, even if it begins
        // with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--module") {
            if (!value(options.modulePath)) return false;
        } else if (a == "--tour") {
            options.mode = tourMode;
            ++modes;
        } else if (a == "--live") {
            options.mode = liveMode;
            ++modes;
        } else if (a == "--list-properties") {
            options.mode = listPropertiesMode;
            ++modes;
        } else if (a == "--verbose" || a == "-v") {
            options.verbose = true;
        } else if (a == "--block-length") {
            if (!value(v)) return false;
            // parseInt writes straight into options, so an out-of-range number is stored there
            // before it is refused; 65536 passes and 65537 does not.
            if (!parseInt(v, options.blockLength) || options.blockLength < 1 || options.blockLength > 65536) {
                error = "--block-length takes a whole number from 1 to 65536, not '" + v + "'";
                return false;
            }
        } else if (a == "--sample-format") {
            if (!value(v)) return false;
            // Stored as the code the host answers to the effect, not as a bit count: 16 becomes 1
            // and 32 becomes 2, the values hostFullScale expects.
            if (v == "16")
                options.sampleFormat = 1;
            else if (v == "32")
                options.sampleFormat = 2;
            else {
                error = "--sample-format takes 16 or 32, not '" + v + "'";
                return false;
            }
        } else if (a == "--signal") {
            if (!value(v)) return false;
            if (!findSignal(v, options.signal)) {
                error = "--signal takes one of " + signalNames() + ", not '" + v + "'";
                return false;
            }
            signalGiven = true;
        } else if (a == "--wav") {
            if (!value(options.wavPath)) return false;
            if (options.wavPath.empty()) {
                error = "--wav needs a file name";
                return false;
            }
        } else if (a == "--rate") {
            if (!value(v)) return false;
            int rate = 0;
            if (!parseInt(v, rate) || rate < 1000 || rate > 768000) {
                error = "--rate takes a whole number of Hz from 1000 to 768000, not '" + v + "'";
                return false;
            }
            options.signalRate = rate;
        } else if (a == "--set") {
            if (!value(v)) return false;
            // Kept as raw text in the order given, because names and values can only be checked
            // once the effect is loaded; applySettings does that in main.
            options.settings.push_back(v);
        } else if (a == "--snapshot") {
            if (!value(options.snapshotDir)) return false;
            if (options.snapshotDir.empty()) {
                error = "--snapshot needs a folder";
                return false;
            }
            snapshotGiven = true;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!parseSeconds(v, options.seconds)) {
                error = "--seconds takes a number of seconds, not '" + v + "'";
                return false;
            }
            secondsGiven = true;
        } else if (const int taken = takeReportOption(args, i, options, error)) {
            // A negative result is a report option that failed and a positive one was accepted.
            // Zero means it is not a report option and falls through to the unknown-argument
            // error.
            if (taken < 0) return false;
        } else {
            error = "unknown argument '" + a + "' (try --help)";
            return false;
        }
    }
    // Help skips the combination checks and the default module path, so "--live --tour --help"
    // still prints the usage. A malformed argument has already failed in the loop.
    if (options.help) return true;
    if (modes > 1) {
        error = "--live, --tour and --list-properties exclude each other";
        return false;
    }
    if (snapshotGiven && options.mode != headlessMode) {
        error = "--snapshot is for the headless run; it cannot go with --live, --tour or --list-properties";
        return false;
    }
    if (secondsGiven && options.mode != liveMode) {
        error = "--seconds goes with --live only (the headless run times itself)";
        return false;
    }
    // Tests signalGiven and not options.signal, which always holds some signal and would make
    // every --wav run look like a conflict.
    if (signalGiven && !options.wavPath.empty()) {
        error = "--signal and --wav exclude each other";
        return false;
    }
    if (!checkReportOptions(options, snapshotGiven, error)) return false;
    // Filled in last and only when still empty, so a path from --module wins.
    if (options.modulePath.empty()) options.modulePath = defaultModulePath();
    return true;
}
