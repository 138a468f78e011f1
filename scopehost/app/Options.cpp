#include "scopehost/app/Options.h"

#include "abi/SettingRecords.h"
#include "scopehost/audio/WavDecode.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/NumberText.h"

namespace {

// Far beyond any display; keeps the window's arithmetic small.
const int maxPictureSide = 8192;
// A moment that doubles still step by single samples at the highest rate (2^53 / 768000 s is
// some 370 years): beyond it a moment is no moment.
const double maxMomentSeconds = 1e9;

bool parseSeconds(const std::string& text, double& out) {
    double v = 0.0;
    if (!parseFiniteNumber(text, v) || v < 0.0) return false;
    out = v;
    return true;
}

// "800x600" (or "800X600").
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int32_t w = 0, h = 0;
    if (!parseWholeNumber(text.substr(0, x), 1, maxPictureSide, w) ||
        !parseWholeNumber(text.substr(x + 1), 1, maxPictureSide, h))
        return false;
    width = w;
    height = h;
    return true;
}

// "the listed 8192, 4096, ..., 128, or any whole number from 1 to 32768", from the record.
std::string samplesHelp() {
    std::string text = "the listed";
    for (int i = samplesSetting.choiceCount - 1; i >= 0; --i)
        text +=
            std::string(i == samplesSetting.choiceCount - 1 ? " " : ", ") + samplesSetting.choices[i].text;
    return text + ", or any whole\n                      number from " +
           std::to_string(static_cast<int>(samplesSetting.lower)) + " to " +
           std::to_string(static_cast<int>(samplesSetting.upper));
}

// A name that can start a file name: not empty, no folder separators or reserved characters.
bool usablePrefix(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 32 || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return false;
    return true;
}

std::string signalNames() {
    std::string names;
    for (const SignalInfo& info : signalTable) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    return names;
}

} // namespace

std::string hostUsage() {
    std::string text =
        "usage: lumivector-host [options] [FILE.wav]\n"
        "Loads the effect module, feeds it audio in real time on its own thread and shows its charts.\n"
        "\n"
        "What it does:\n"
        "  (default)           headless: plays the source, shows each of the four charts in turn and\n"
        "                      writes one PNG per chart into --snapshot's folder, printing each path,\n"
        "                      then exits (0 when all four pictures were written). A WAV file is\n"
        "                      pictured at its start (or --at) on all four charts; a test signal\n"
        "                      from 4*k seconds on for chart k, so the demo puts a different signal\n"
        "                      on each chart.\n"
        "  --live              a display exists: show the window and run until it is closed (or Ctrl+C,\n"
        "                      or --seconds). Never combine with --snapshot.\n"
        "  --list-properties   print the effect's properties (after any --set) and exit\n"
        "  --tour              call every slot of the effect once and print the answers\n"
        "  --version           print the module's version and exit\n"
        "\n"
        "Source (one of):\n"
        "  --signal NAME       a built-in test signal (default demo):\n";
    for (const SignalInfo& info : signalTable) {
        const std::string name = info.name;
        text +=
            "                        " + name + std::string(11 - name.size(), ' ') + info.description + "\n";
    }
    text += "  --wav FILE          a WAV file (PCM 8/16/24/32-bit or float; RIFF, RF64 or BW64; 1000 to\n"
            "                      768000 Hz; mono or more channels; any length, streamed from the disk),\n"
            "                      played in a loop at its own rate. A lone FILE argument means --wav FILE.\n"
            "  --source-name NAME  the name to show for the file just given (run.sh: a file it decoded)\n"
            "  --rate HZ           sample rate of the test signals, 1000 to 768000 (default 44100)\n"
            "\n"
            "Effect settings (set through setParameter, as a host restoring a project does):\n"
            "  --set NAME=VALUE    e.g. --set " +
            std::string(samplesSetting.hostName) + "=2048 --set \"" + chartTypeSetting.hostName + "=" +
            settingChoiceText(chartTypeSetting, 3) + "\"\n                      --set " +
            smoothSetting.hostName + "=0.3 --set " + normalizeSetting.hostName + "=" +
            settingChoiceText(normalizeSetting, 0) +
            ", or by index: --set 0=2048.\n"
            "                      " +
            samplesSetting.hostName + ": " + samplesHelp() +
            "; --list-properties shows every choice.\n"
            "\n"
            "Pictures (the headless run):\n"
            "  --snapshot DIR      where they go (default: snapshots, made if missing)\n"
            "  --at SECONDS        picture all four charts at this moment of the source\n"
            "  --name PREFIX       name them PREFIX-lissajous-left-right.png and so on\n"
            "  --size WxH          the size of each picture in pixels (the window's client area); at\n"
            "                      least what the effect's smallest window holds\n"
            "\n"
            "Host:\n"
            "  --seconds S         with --live: stop after S seconds (default: run until closed)\n"
            "  --module PATH       the effect module to load (default: Lumivector.dll beside this program)\n"
            "  --block-length N    samples per block the host announces and feeds, 1 to 65536 (default 512)\n"
            "  --sample-format F   16 or 32: the integer scale the host feeds (default 16)\n"
            "  --verbose           print the host callbacks as they arrive (settingChanged with the new\n"
            "                      value); display brackets are counted, not printed\n"
            "  --help              this text\n";
    return text + reportUsage();
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    bool snapshotGiven = false, secondsGiven = false, signalGiven = false, pictureGiven = false;
    int modes = 0;
    std::string pictureOption;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--tour" || a == "--live" || a == "--list-properties" || a == "--version") {
            options.mode = a == "--tour"              ? tourMode
                           : a == "--live"            ? liveMode
                           : a == "--list-properties" ? listPropertiesMode
                                                      : versionMode;
            ++modes;
        } else if (a == "--verbose" || a == "-v") {
            options.verbose = true;
        } else if (a == "--block-length") {
            if (!value(v)) return false;
            if (!parseWholeNumber(v, 1, 65536, options.blockLength)) {
                error = "--block-length takes a whole number from 1 to 65536, not '" + v + "'";
                return false;
            }
        } else if (a == "--sample-format") {
            if (!value(v)) return false;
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
        } else if (a == "--wav" || (!a.empty() && a[0] != '-')) {
            if (a != "--wav")
                v = a;
            else if (!value(v))
                return false;
            if (v.empty()) {
                error = "--wav needs a file name";
                return false;
            }
            if (!options.wavPath.empty()) {
                options.moreFiles.push_back(v); // a report takes many; anything else refuses them below
                options.moreLabels.emplace_back();
            } else {
                options.wavPath = v;
            }
        } else if (a == "--source-name") {
            if (!value(v)) return false;
            if (options.wavPath.empty() || v.empty()) {
                error = "--source-name NAME follows the file it names";
                return false;
            }
            (options.moreFiles.empty() ? options.wavLabel : options.moreLabels.back()) = v;
        } else if (a == "--rate") {
            if (!value(v)) return false;
            int32_t rate = 0;
            if (!parseWholeNumber(v, static_cast<int32_t>(wavMinSampleRate),
                                  static_cast<int32_t>(wavMaxSampleRate), rate)) {
                error = "--rate takes a whole number of Hz from " + std::to_string(wavMinSampleRate) +
                        " to " + std::to_string(wavMaxSampleRate) + ", not '" + v + "'";
                return false;
            }
            options.signalRate = rate;
        } else if (a == "--set") {
            if (!value(v)) return false;
            options.settings.push_back(v);
        } else if (a == "--snapshot") {
            if (!value(options.snapshotDir)) return false;
            if (options.snapshotDir.empty()) {
                error = "--snapshot needs a folder";
                return false;
            }
            snapshotGiven = true;
        } else if (a == "--at") {
            if (!value(v)) return false;
            if (!parseSeconds(v, options.at) || options.at > maxMomentSeconds) {
                error = "--at takes a number of seconds from 0 to 1000000000, not '" + v + "'";
                return false;
            }
            pictureGiven = true;
            pictureOption = a;
        } else if (a == "--name") {
            if (!value(v)) return false;
            if (!usablePrefix(v)) {
                error =
                    "--name takes the start of a file name (no folders, none of \\ / : * ? \" < > |), not '" +
                    v + "'";
                return false;
            }
            options.namePrefix = v;
            pictureGiven = true;
            pictureOption = a;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, options.pictureWidth, options.pictureHeight)) {
                error = "--size takes WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(maxPictureSide) +
                        ", not '" + v + "'";
                return false;
            }
            pictureGiven = true;
            pictureOption = a;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!parseSeconds(v, options.seconds)) {
                error = "--seconds takes a number of seconds, not '" + v + "'";
                return false;
            }
            secondsGiven = true;
        } else if (const int taken = takeReportOption(args, i, options, error)) {
            if (taken < 0) return false;
        } else {
            error = "unknown argument '" + a + "' (try --help)";
            return false;
        }
    }
    if (options.help) return true;
    if (modes > 1) {
        error = "--live, --tour, --list-properties and --version exclude each other";
        return false;
    }
    if (snapshotGiven && options.mode != headlessMode) {
        error = "--snapshot is for the headless run; it cannot go with --live, --tour or --list-properties";
        return false;
    }
    if (pictureGiven && options.mode != headlessMode) {
        error = pictureOption + " is for the headless run's pictures; it cannot go with --live, --tour or "
                                "--list-properties";
        return false;
    }
    if (secondsGiven && options.mode != liveMode) {
        error = "--seconds goes with --live only (the headless run times itself)";
        return false;
    }
    if (signalGiven && !options.wavPath.empty()) {
        error = "--signal and --wav exclude each other";
        return false;
    }
    if (!options.moreFiles.empty() && options.report.folder.empty()) {
        error = "one WAV file at a time, not '" + options.wavPath + "' and '" + options.moreFiles[0] +
                "' (many go with --report DIR)";
        return false;
    }
    if (!checkReportOptions(options, snapshotGiven, error)) return false;
    if (options.modulePath.empty()) options.modulePath = besideProgram("Lumivector.dll");
    return true;
}
