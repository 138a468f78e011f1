// The scope host: loads an effect module the way an audio host does and drives it with real
// audio, headless (pictures of the four charts) or live (the window on a display).
#include <windows.h>

#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "abi/HostCallback.h"
#include "scopehost/app/HostSession.h"
#include "scopehost/app/LiveRun.h"
#include "scopehost/app/Options.h"
#include "scopehost/app/ReportShell.h"
#include "scopehost/app/SlotTour.h"
#include "scopehost/app/SnapshotRun.h"
#include "scopehost/audio/SampleSource.h"
#include "scopehost/hostlib/AudioFeeder.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/EffectModule.h"
#include "scopehost/hostlib/HostCallbacks.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/WavReader.h"

namespace {

const int exitFailed = 1;
const int exitUsage = 2;

// Hands the code back so that a caller can report and leave in one statement, as in "return
// fail(error)".
int fail(const std::string& message, int code = exitFailed) {
    printText(stderr, "lumivector-host: %s\n", message.c_str());
    return code;
}

// The arguments as the wide command line has them, in UTF-8: any name the user typed.
std::vector<std::string> commandArguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // A command line that cannot be split counts as one without arguments.
    if (!wide) return args;
    // Element 0 is the program's own name, so the user's arguments start at 1.
    for (int i = 1; i < count; ++i)
        args.push_back(narrow(wide[i]));
    // The array and its strings are one allocation, released by this single call.
    LocalFree(wide);
    return args;
}

// The version block of the module file, read without running it: "1.0.0.0".
bool moduleVersion(const std::string& path, std::string& version, std::string& error) {
    // Mapping the file as data leaves its entry point uncalled and its imports unresolved, yet the
    // resource functions still accept the handle.
    HMODULE data = LoadLibraryExW(systemPath(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!data) {
        error = "cannot read " + path + ": " + hostlib::lastErrorText(GetLastError(), path);
        return false;
    }
    bool found = false;
    HRSRC info = FindResourceW(data, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16)); // RT_VERSION
    HGLOBAL block = info ? LoadResource(data, info) : nullptr;
    const uint8_t* bytes = block ? static_cast<const uint8_t*>(LockResource(block)) : nullptr;
    // The size bounds the search below: 52 bytes is a whole VS_FIXEDFILEINFO, so no candidate
    // reaches past the resource.
    const DWORD size = info ? SizeofResource(data, info) : 0;
    // VS_FIXEDFILEINFO starts with its signature, 4-byte aligned after the block's key.
    for (DWORD at = 0; bytes && at + 52 <= size; at += 4) {
        const VS_FIXEDFILEINFO* fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(bytes + at);
        if (fixed->dwSignature != 0xFEEF04BD) continue;
        version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                  std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                  std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                  std::to_string(LOWORD(fixed->dwFileVersionLS));
        found = true;
        break;
    }
    // The version is already copied into the string; bytes points into this mapping and must not
    // be used after it is released.
    FreeLibrary(data);
    if (!found) error = path + " has no version block";
    return found;
}

// Prints whatever has been recorded since the last clear(). runTour relies on that to list the
// callbacks of loading apart from those of the slot calls.
void printCallbacks(const hostlib::HostCallbacks& callbacks, std::FILE* out) {
    for (const auto& r : callbacks.records())
        std::fprintf(out, "  callback %-18s code %3d  a %d  b %d  effect %p\n", callbackName(r.code), r.code,
                     r.a, r.b, r.effect);
}

// Every slot once, with the callbacks each part caused.
int runTour(const HostOptions& options) {
    // The tour keeps its own module and callbacks instead of a HostSession. Both are locals of
    // this function, so the effect has to be unloaded before it returns.
    hostlib::EffectModule module;
    std::string error;
    if (!module.open(options.modulePath, error)) return fail(error);

    // Room for twelve characters and the terminator, zeroed so that a shorter name is terminated
    // too.
    char name[13] = {0};
    int32_t code = 0;
    DefaultProps props;
    // Cleared before the call, so the host word printed below is either this zero or what the
    // effect put there.
    props.hostWord = 0;
    module.defProps(name, &code, &props);
    printText(stdout, "module   %s\n", fullPath(options.modulePath).c_str());
    std::printf("effect   \"%s\", code %d\n", name, code);
    std::printf("defaults %d %d (host word %d) %d %d\n", props.inputs, props.outputs, props.hostWord,
                props.word12, props.word16);

    hostlib::HostCallbacks callbacks;
    callbacks.blockLength = options.blockLength;
    callbacks.blockLength1 = options.blockLength;
    callbacks.sampleFormat = options.sampleFormat;
    void* effect = hostlib::loadEffectWith(module, callbacks, 0x1234, nullptr);
    if (!effect) return fail(options.modulePath + ": LoadEffect gave no effect");
    std::printf("instance %p\n", effect);
    printCallbacks(callbacks, stdout);
    // Drops the records of loading, which have just been printed, so the second listing starts
    // with the tour.
    callbacks.clear();

    std::printf("slots\n");
    runSlotTour(effect, stdout);
    printCallbacks(callbacks, stdout);

    int32_t unloaded = hostlib::unloadEffectWith(module, effect);
    std::printf("UnLoadEffect -> %d\n", unloaded);
    return 0;
}

// Reads the feeder's counters after the run has ended. Restarts and pass-through errors are
// mentioned only when they are not zero, so a plain line means neither was counted.
void printSummary(HostSession& s, const AudioFeeder& f, double rate) {
    // 1000 blocks of 441 samples at 44100 Hz make 10.0 s; a rate of zero gives 0.0 instead of a
    // division by zero.
    const double seconds = rate > 0 ? f.blocksFed.load() * static_cast<double>(f.blockLength) / rate : 0.0;
    std::printf(
        "fed %lld blocks of %d (%.1f s of audio), %lld display refreshes, longest wait for the display "
        "lock %.1f ms",
        static_cast<long long>(f.blocksFed.load()), f.blockLength, seconds,
        static_cast<long long>(s.gate.displayCount()), f.longestGateWaitMicros.load() / 1000.0);
    if (f.resyncs.load()) std::printf(", %lld schedule restarts", static_cast<long long>(f.resyncs.load()));
    if (f.passThroughErrors.load())
        std::printf(", %lld blocks NOT passed through", static_cast<long long>(f.passThroughErrors.load()));
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
        std::printf(", peak memory %.1f MB", memory.PeakWorkingSetSize / (1024.0 * 1024.0));
    std::printf("\n");
}

// Where the caller asks for it (LUMI_HOST_STATUS names a file), the exit code as text: a run
// that never gets here was ended from outside, whatever code Wine then reports.
void noteExitCode(int code) {
    wchar_t path[MAX_PATH * 4];
    // The result is 0 for an unset or empty variable, the length without the terminator on
    // success, and the size needed when the buffer is too small. The test below therefore turns
    // away a cut-off path as well.
    const DWORD n = GetEnvironmentVariableW(L"LUMI_HOST_STATUS", path, MAX_PATH * 4);
    if (n == 0 || n >= MAX_PATH * 4) return;
    // The text goes to a neighbouring ".part" file that is renamed once complete, so whoever waits
    // for the real name does not find it half written.
    const std::wstring file(path, n), part = file + L".part";
    std::FILE* f = _wfopen(part.c_str(), L"wb");
    if (!f) return;
    const bool written = std::fprintf(f, "%d\n", code) > 0;
    // fclose stands first so that it runs even when the write failed: the file must be closed
    // before it is moved or deleted, and closing can itself reveal a write error.
    if (std::fclose(f) == 0 && written)
        MoveFileExW(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
    else
        DeleteFileW(part.c_str());
}

// The source through the module: the pictures, the live window or the properties.
int runWithModule(HostOptions& options) {
    std::string error;
    // The source first: a bad file is reported before any module is loaded.
    WavFile wav;
    // The feeder's source is made from wav.stream, and that stream's failed flag is read at the
    // very end, so both objects live for the whole function.
    AudioFeeder feeder;
    if (options.mode != listPropertiesMode) {
        if (!options.wavPath.empty()) {
            if (!openWavFile(options.wavPath, wav, error)) return fail(error);
            const WavLayout& layout = wav.stream.layout;
            feeder.source = wavSource(wav.stream);
            const char* container = layout.container == wavRf64   ? " (RF64)"
                                    : layout.container == wavBw64 ? " (BW64)"
                                                                  : "";
            if (!options.quiet)
                printText(stdout, "source   %s: %s%s, %.1f s, looped\n",
                          (options.wavLabel.empty() ? fullPath(options.wavPath) : options.wavLabel).c_str(),
                          describeWavFormat(layout.format).c_str(), container,
                          layout.frames / static_cast<double>(layout.format.sampleRate));
        } else {
            feeder.source = signalSource(options.signal, options.signalRate);
            std::printf("source   signal %s at %.0f Hz: %s\n", signalName(options.signal), options.signalRate,
                        signalDescription(options.signal));
        }
    }

    HostSession session;
    // Opening can fail after the effect has been created, for example on an unreadable property,
    // so the session is closed on this path too.
    if (!openSession(session, options, error)) {
        closeSession(session);
        return fail(error);
    }
    if (!options.quiet)
        printText(stdout, "effect   \"%s\" from %s, blocks of %d, %s samples\n", session.effectName,
                  fullPath(options.modulePath).c_str(), options.blockLength,
                  options.sampleFormat == 2 ? "32-bit" : "16-bit");
    // A width of zero or less means no picture size was asked for. A size that is refused ends the
    // run with the usage code, as a refused setting does below.
    if (options.pictureWidth > 0 &&
        !sizeForPictures(session.window, options.pictureWidth, options.pictureHeight, error)) {
        closeSession(session);
        return fail(error, exitUsage);
    }
    // Settings are in place before the mode is chosen, so a property listing shows the values they
    // produced and playback starts with them.
    if (!applySettings(session, options.settings, error)) {
        closeSession(session);
        return fail(error, exitUsage);
    }
    // Pushes the opening lines out before a run that may last long.
    std::fflush(stdout);

    int result = 0;
    switch (options.mode) {
    case listPropertiesMode:
        printProperties(session, stdout);
        break;
    case liveMode:
        result = runLive(session, feeder, options);
        break;
    default:
        result = runHeadless(session, feeder, options);
        break;
    }
    // Listing mode leaves the feeder without a source, so there is no rate to ask for and nothing
    // was fed.
    if (options.mode != listPropertiesMode && !options.quiet)
        printSummary(session, feeder, sourceRate(feeder.source));
    closeSession(session);
    // A read error in mid-run does not stop playback, so it is looked for here. It replaces the
    // result of the run, even that of an interrupted one.
    if (wav.stream.failed) {
        fail(options.wavPath + ": " + wav.stream.error + "; silence was played after it");
        result = exitFailed;
    }
    return result;
}

int hostMain() {
    // The order decides which request wins: help and the option list need no module and come
    // first, then the tour and the version, then a report, and last a plain run. A tour or version
    // request therefore ignores a report folder.
    const std::vector<std::string> args = commandArguments();
    HostOptions options;
    std::string error;
    if (!parseHostOptions(args, options, error)) return fail(error, exitUsage);
    if (options.help) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }
    if (options.listOptions) {
        std::fputs(optionList().c_str(), stdout);
        return 0;
    }
    // Filled in before the modes part, so the tour, the version, the report and the plain run all
    // see the same default module.
    if (options.modulePath.empty()) options.modulePath = besideProgram("Lumivector.dll");
    if (options.mode == tourMode) return runTour(options);
    if (options.mode == versionMode) {
        std::string version;
        if (!moduleVersion(options.modulePath, version, error)) return fail(error);
        printText(stdout, "Lumivector %s (%s), with its scope host\n", version.c_str(),
                  fullPath(options.modulePath).c_str());
        return 0;
    }
    if (!options.report.folder.empty()) return runReport(options);
    return runWithModule(options);
}

} // namespace

// Output is flushed before the exit code is noted, so a caller that waits for the status file
// finds the printed text already handed over.
int main() {
    prepareStandardOutput();
    const int code = hostMain();
    std::fflush(stdout);
    noteExitCode(code);
    return code;
}
