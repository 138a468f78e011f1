// The scope host: loads an effect module the way an audio host does and drives it with real
// audio, headless (pictures of the four charts) or live (the window on a display).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/HostCallback.h"
#include "tools/core/SampleSource.h"
#include "tools/host/HostSession.h"
#include "tools/host/LiveRun.h"
#include "tools/host/Options.h"
#include "tools/host/ReportRun.h"
#include "tools/host/SlotTour.h"
#include "tools/host/SnapshotRun.h"
#include "tools/hostlib/AudioFeeder.h"
#include "tools/hostlib/EffectModule.h"
#include "tools/hostlib/HostCallbacks.h"
#include "tools/hostlib/HostPaths.h"
#include "tools/hostlib/WavReader.h"

namespace {

// A run that could not be carried out exits with 1. A command line that cannot be used, including
// a --set value refused after loading, exits with 2.
const int exitFailed = 1;
const int exitUsage = 2;

int fail(const std::string& message, int code = exitFailed) {
    std::fprintf(stderr, "lumivector-host: %s\n", message.c_str());
    return code;
}

void printCallbacks(const hostlib::HostCallbacks& callbacks, std::FILE* out) {
    for (const auto& r : callbacks.records())
        std::fprintf(out, "  callback %-18s code %3d  a %d  b %d  effect %p\n", callbackName(r.code), r.code,
                     r.a, r.b, r.effect);
}

// Every slot once, with the callbacks each part caused.
int runTour(const HostOptions& options) {
    // Uses the module directly, without a HostSession, a source or a feeder, so no audio plays
    // during the tour.
    hostlib::EffectModule module;
    std::string error;
    if (!module.open(options.modulePath, error)) return fail(error);

    char name[13] = {0};
    int32_t code = 0;
    DefaultProps props;
    // Given a known value before the call, so that the host word printed below does not depend on
    // what was in memory.
    props.hostWord = 0;
    module.defProps(name, &code, &props);
    std::printf("module   %s\n", options.modulePath.c_str());
    std::printf("effect   \"%s\", code %d\n", name, code);
    std::printf("defaults %d %d (host word %d) %d %d\n", props.inputs, props.outputs, props.hostWord,
                props.word12, props.word16);

    hostlib::HostCallbacks callbacks;
    // These answers must be in place before LoadEffect, because the effect may ask for them while
    // it is being created.
    callbacks.blockLength = options.blockLength;
    callbacks.blockLength1 = options.blockLength;
    callbacks.sampleFormat = options.sampleFormat;
    void* effect = hostlib::loadEffectWith(module, callbacks, 0x1234, nullptr);
    if (!effect) return fail(options.modulePath + ": LoadEffect gave no effect");
    std::printf("instance %p\n", effect);
    printCallbacks(callbacks, stdout);
    // Emptied so that the second listing holds just what the slot calls caused, without repeating
    // the callbacks of the load.
    callbacks.clear();

    std::printf("slots\n");
    runSlotTour(effect, stdout);
    printCallbacks(callbacks, stdout);

    // The callbacks were listed before this call, so any that the unload causes are not printed.
    int32_t unloaded = hostlib::unloadEffectWith(module, effect);
    std::printf("UnLoadEffect -> %d\n", unloaded);
    return 0;
}

void printSummary(HostSession& s, const AudioFeeder& f, double rate) {
    // Length of the audio fed, not time on the clock: 861 blocks of 512 at 44100 Hz are 440832
    // samples, shown as 10.0 s. A rate of 0 gives 0 s instead of a division by zero.
    const double seconds = rate > 0 ? f.blocksFed.load() * static_cast<double>(f.blockLength) / rate : 0.0;
    std::printf(
        "fed %lld blocks of %d (%.1f s of audio), %lld display refreshes, longest wait for the display "
        "lock %.1f ms",
        static_cast<long long>(f.blocksFed.load()), f.blockLength, seconds,
        static_cast<long long>(s.gate.displayCount()), f.longestGateWaitMicros.load() / 1000.0);
    // Restarts and pass-through errors appear only when they are not zero, so an undisturbed run
    // ends its line after the lock wait.
    if (f.resyncs.load()) std::printf(", %lld schedule restarts", static_cast<long long>(f.resyncs.load()));
    if (f.passThroughErrors.load())
        std::printf(", %lld blocks NOT passed through", static_cast<long long>(f.passThroughErrors.load()));
    std::printf("\n");
}

} // namespace

// Runs in a fixed order: options, report, source, session, settings, then the chosen mode. Until
// the session is opened a failure can simply return; from there on each way out goes through
// closeSession first.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    HostOptions options;
    std::string error;
    if (!parseHostOptions(args, options, error)) return fail(error, exitUsage);
    if (options.help) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }
    // The tour loads its own module and returns here, so it never reaches the report, the source
    // or the switch below.
    if (options.mode == tourMode) return runTour(options);
    // The report has to run before the charts are pictured, because it writes the moment and the
    // file prefix for them into options, where runHeadless reads them. If it fails, its result
    // becomes the exit code.
    PhaseReportRun report;
    if (!options.report.folder.empty())
        if (const int failed = runPhaseReport(options, report)) return failed;

    // The source first: a bad file is reported before any module is loaded.
    WavFile wav;
    AudioFeeder feeder;
    if (options.mode != listPropertiesMode) {
        if (!options.wavPath.empty()) {
            if (!openWavFile(options.wavPath, wav, error)) return fail(error);
            const WavLayout& layout = wav.stream.layout;
            // The source is built from wav.stream, and wav is declared at the level of main so
            // that it lives through the whole run and not just this block.
            feeder.source = wavSource(wav.stream);
            std::printf("source   %s: %s, %.1f s, looped\n", options.wavPath.c_str(),
                        describeWavFormat(layout.format).c_str(),
                        layout.frames / static_cast<double>(layout.format.sampleRate));
        } else {
            feeder.source = signalSource(options.signal, options.signalRate);
            std::printf("source   signal %s at %.0f Hz: %s\n", signalName(options.signal), options.signalRate,
                        signalDescription(options.signal));
        }
    }

    HostSession session;
    if (!openSession(session, options, error)) {
        // Called after a failed open too, so closeSession must cope with a session that is only
        // partly set up.
        closeSession(session);
        return fail(error);
    }
    std::printf("effect   \"%s\" from %s, blocks of %d, %s samples\n", session.effectName,
                fullPath(options.modulePath).c_str(), options.blockLength,
                options.sampleFormat == 2 ? "32-bit" : "16-bit");
    // Settings go in before any mode starts, so a property listing shows the values after --set
    // and playback begins with them.
    if (!applySettings(session, options.settings, error)) {
        closeSession(session);
        return fail(error, exitUsage);
    }
    // Pushes the lines above out before a run that may take long; otherwise they could sit in the
    // buffer when stdout is a file or a pipe.
    std::fflush(stdout);

    int result = 0;
    switch (options.mode) {
    case listPropertiesMode:
        printProperties(session, stdout);
        break;
    case liveMode:
        result = runLive(session, feeder, options);
        break;
    // Only the headless mode is left here, since the tour has already returned.
    default:
        result = runHeadless(session, feeder, options);
        break;
    }
    // Listing the properties sets up no source and feeds nothing, so there is nothing to sum up.
    if (options.mode != listPropertiesMode) printSummary(session, feeder, sourceRate(feeder.source));
    closeSession(session);
    // Called without --report as well; report then still has ran false and an empty summary.
    printReportSummary(report, stdout);
    return result;
}
