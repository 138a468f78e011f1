/*
 * Runs several effect instances in one process for a set time and returns what happened as
 * figures. The calling thread loads the instances, starts one audio thread for each and one
 * control thread for all, then loops: it pumps messages, disturbs windows, swaps instances and
 * records memory. At the end it stops and joins the workers first, then unloads the instances and
 * adds up the tallies. Workers and the calling thread meet through atomics in SoakInstance:
 * retire() shuts an instance to them, load() opens it again. Waits for another thread pump
 * messages meanwhile, and one that takes too long ends the process.
 */
#include "tests/wine/soak/SoakRun.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/wine/soak/SoakAudio.h"
#include "tests/wine/soak/SoakControl.h"
#include "tests/wine/soak/SoakInstance.h"
#include "tests/wine/soak/WindowChurn.h"

namespace {

// Longest any one wait may take before the run counts as hung: far above a block of 65536
// samples at one sample per picture, or the unload of one instance.
constexpr int hangMs = 30000;

// A hung thread cannot be joined or unloaded around; the run cannot go on.
[[noreturn]] void abandonHungRun(const char* what) {
    std::printf("[  FAILED  ] soak hang: %s did not finish within %d ms\n", what, hangMs);
    std::fflush(stdout);
    // Ends the process without static destructors or exit handlers, which could themselves block
    // on the thread that hangs.
    TerminateProcess(GetCurrentProcess(), 3);
    for (;;)
        Sleep(INFINITE);
}

// Dialog thread: keeps delivering messages (sent ones too) until done() or the hang limit.
void waitPumping(const std::function<bool()>& done, const char* what) {
    // The deadline is compared through a signed difference, so it holds when the tick count wraps:
    // until 0x10 and now 0xFFFFFFF0 still give 32 ms left.
    const DWORD until = GetTickCount() + hangMs;
    while (!done()) {
        if (static_cast<int>(until - GetTickCount()) <= 0) abandonHungRun(what);
        // A worker inside SendMessage to one of this thread's windows stays blocked until messages
        // are taken here; without this, done() might never come true.
        pumpPending();
        // Sleeps for 1 ms at most, because the flags behind done() are polled and wake nobody.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

// Runs fn on a thread of its own while the dialog thread pumps, as a host calling from
// another thread would need.
void runOffThread(const std::function<void()>& fn, const char* what) {
    std::atomic<bool> done{false};
    // The thread borrows fn and done from this frame. That holds because the function returns only
    // after join(), and the hang path does not return at all.
    std::thread t([&] {
        fn();
        done = true;
    });
    waitPumping([&] { return done.load(); }, what);
    // join() does not pump, so it comes only once fn has returned and just the thread's own exit
    // is left.
    t.join();
}

struct Answers {
    int32_t blockLength;
    int32_t sampleFormat;
};

// What a host answers at load: mostly ordinary, sometimes 0, 1 or negative block lengths.
Answers pickAnswers(std::mt19937& rng) {
    // The bounds 8 and 4 below are the last indexes of these tables and must change with them.
    // Repeated entries are weights: 512 comes up in 2 of 9 draws, format 2 in 2 of 5.
    static const int32_t lengths[] = {512, 512, 256, 1024, 4096, 1, 0, -1, maxSoakBlockLength};
    static const int32_t formats[] = {1, 2, 2, 0, 17};
    // Braces evaluate left to right, so the length is drawn before the format and a seed gives the
    // same pairs again.
    return {lengths[std::uniform_int_distribution<int>(0, 8)(rng)],
            formats[std::uniform_int_distribution<int>(0, 4)(rng)]};
}

// State of a single run: figures and instances only accumulate, so each run needs a new object.
// Its methods belong on the thread that calls run().
class Soak {
  public:
    Soak(hostlib::EffectModule& module, const SoakPlan& plan) : module(module), plan(plan), rng(plan.seed) {}

    SoakFigures run();

  private:
    void load(SoakInstance& s);
    void retire(SoakInstance& s, bool fromAnotherThread);
    void collect();
    void recordMemoryPoint(double seconds);

    hostlib::EffectModule& module;
    SoakPlan plan;
    // Used by the dialog thread alone; the workers get seeds of their own, so their timing cannot
    // disturb this sequence.
    std::mt19937 rng;
    // Held by pointer because the threads keep references to the elements; a replacement reloads
    // the same SoakInstance, so its address lasts the whole run.
    std::vector<std::unique_ptr<SoakInstance>> instances;
    std::vector<std::unique_ptr<AudioTally>> audioTallies;
    ControlTally control;
    WindowTally windows;
    SoakFigures figures;
};

void Soak::load(SoakInstance& s) {
    const Answers a = pickAnswers(rng);
    if (!s.load(module, a.blockLength, a.sampleFormat)) {
        ++figures.failedLoads;
        return; // stays retired: no thread touches it
    }
    ++figures.loads;
    // Comes last: clearing the flag opens the instance to the workers, so the effect must be fully
    // loaded by then.
    s.retiring = false;
}

// Closes the instance to the workers, waits until none is using it, gathers its figures and
// unloads it. It also runs after the audio threads have ended, so they must leave audioParked set,
// or the wait would count as a hang.
void Soak::retire(SoakInstance& s, bool fromAnotherThread) {
    s.retiring = true;
    waitPumping([&] { return s.users.load() == 0 && s.audioParked.load(); }, "retiring an instance");
    if (!s.effect) return;
    if (!s.picturesFinite()) ++figures.nonFinitePictures;
    // Taken with exchange, since the same object may be loaded again and its next retirement must
    // not count these twice.
    figures.brackets += s.brackets.exchange(0);
    figures.bracketFaults += s.bracketFaults.exchange(0);
    // The list is made while the effect exists and counted on both sides of the unload: 12 alive
    // before and 1 after add 12 to handlesChecked and 1 to leakedHandles.
    const OwnedHandles owned = s.ownedHandles();
    figures.handlesChecked += liveHandles(owned);
    void* effect = s.effect;
    if (fromAnotherThread) {
        // Windows lets only the creating thread destroy a window, so this thread has to keep
        // answering messages while the other one unloads.
        runOffThread([&] { hostlib::unloadEffectWith(module, effect); }, "UnLoadEffect from another thread");
        ++figures.offThreadUnloads;
    } else {
        hostlib::unloadEffectWith(module, effect);
    }
    s.effect = nullptr;
    figures.leakedHandles += liveHandles(owned);
}

// Printed as it is taken too, so that a long run shows its curve while it goes.
void Soak::recordMemoryPoint(double seconds) {
    int64_t counts = 0;
    for (const auto& s : instances)
        counts += s->effect ? s->sampleCount.load() : 0;
    const MemoryPoint p{seconds, takeResourceCounts().privateBytes / 1048576.0, counts};
    figures.memory.push_back(p);
    if (!plan.printMemory) return;
    std::printf("memory at %6.0f s: %.1f MB, N of all instances %lld\n", p.seconds, p.megabytes,
                static_cast<long long>(p.sampleCounts));
    std::fflush(stdout);
}

// Adds onto the figures, so it must run once, and after the workers are joined, when their tallies
// no longer change.
void Soak::collect() {
    auto all = std::make_unique<DurationHistogram>(), usual = std::make_unique<DurationHistogram>();
    auto overruns = std::make_unique<PeriodOverruns>();
    for (const auto& t : audioTallies) {
        all->merge(t->durations);
        usual->merge(t->usualDurations);
        overruns->merge(t->usualOverruns);
        figures.paceResyncs += t->resyncs.load();
        // One hour is 44100 * 3600 = 158,760,000 samples, whatever the actual pace.
        figures.audioHours += t->samples.load() / 44100.0 / 3600.0;
        figures.blocks += t->blocks.load();
        figures.blockLengthChanges += t->blockLengthChanges.load();
        figures.passThroughFaults += t->passThroughFaults.load();
        figures.resultFaults += t->resultFaults.load();
        const double ms = t->longestProcessMicros.load() / 1000.0;
        if (ms > figures.longestProcessMs) figures.longestProcessMs = ms;
    }
    figures.processDurations = all->summary();
    figures.usualProcessDurations = usual->summary();
    figures.usualOverruns = overruns->table();
    figures.parameterChanges = control.parameterChanges.load();
    figures.startsAndStops = control.startsAndStops.load();
    figures.readBackFaults = control.readBackFaults.load();
    figures.resizes = windows.resizes;
    figures.moves = windows.moves;
    figures.sizeMoveLoops = windows.sizeMoveLoops;
    figures.minimises = windows.minimises;
}

SoakFigures Soak::run() {
    figures.instances = plan.instances;
    // Filled before the control thread starts and left alone afterwards, as that thread reads it
    // by reference without a lock.
    std::vector<SoakInstance*> plain;
    for (int i = 0; i < plan.instances; ++i) {
        instances.push_back(std::make_unique<SoakInstance>());
        audioTallies.push_back(std::make_unique<AudioTally>());
        plain.push_back(instances.back().get());
        load(*instances.back());
    }
    figures.windowsWhileRunning = takeResourceCounts().threadWindows;

    std::atomic<bool> quit{false};
    std::vector<std::unique_ptr<std::atomic<bool>>> audioDone;
    std::vector<std::thread> audio;
    for (int i = 0; i < plan.instances; ++i) {
        // An atomic cannot be moved when the vector grows, hence the pointer.
        audioDone.push_back(std::make_unique<std::atomic<bool>>(false));
        // Each thread gets a different seed: plan seed 1 gives 102, 203 and 304 here and 8 for the
        // control thread.
        audio.emplace_back(runSoakAudio, std::ref(*instances[i]), plan.seed + 101 * (i + 1), plan.speed,
                           std::cref(quit), std::ref(*audioTallies[i]), std::ref(*audioDone[i]));
    }
    std::atomic<bool> controlDone{false};
    std::thread controller(runSoakControl, std::cref(plain), plan.seed + 7, std::cref(quit),
                           std::ref(control), std::ref(controlDone));

    // The dialog thread: messages, the windows, and now and then a fresh instance.
    const DWORD begin = GetTickCount();
    const DWORD end = begin + static_cast<DWORD>(plan.seconds) * 1000;
    // A fresh instance every two seconds at most, so long runs keep loading and unloading too.
    const DWORD replacePeriod = plan.seconds >= 3 ? std::min(plan.seconds * 1000 / 3, 2000) : 0;
    DWORD nextChurn = begin, nextReplace = begin + replacePeriod, nextClear = begin + 500;
    DWORD nextMemoryPoint = begin;
    bool replaceOffThread = true;
    DWORD lastStep = begin;
    // Needs at least one instance, since size() - 1 would wrap round for none.
    std::uniform_int_distribution<size_t> anyInstance(0, instances.size() - 1);
    while (static_cast<int>(end - GetTickCount()) > 0) {
        const DWORD stepBegin = GetTickCount();
        // Measured from one turn's start to the next, so it includes the previous turn's churn,
        // replacement and final wait.
        if (stepBegin - lastStep > figures.longestDialogStepMs)
            figures.longestDialogStepMs = stepBegin - lastStep;
        lastStep = stepBegin;
        pumpPending();
        const DWORD now = GetTickCount();
        if (static_cast<int>(now - nextChurn) >= 0) {
            SoakInstance& s = *instances[anyInstance(rng)];
            if (s.effect) churnWindow(s, rng, windows);
            // Counted from a fresh tick, because a move/size loop can outlast the whole gap and
            // would make the next action due at once.
            nextChurn = GetTickCount() + std::uniform_int_distribution<int>(2, 40)(rng);
        }
        if (plan.replaceInstances && replacePeriod && static_cast<int>(now - nextReplace) >= 0) {
            SoakInstance& s = *instances[anyInstance(rng)];
            retire(s, replaceOffThread);
            replaceOffThread = !replaceOffThread;
            load(s);
            // Advances from the planned time, so a slow reload does not shift later replacements.
            nextReplace += replacePeriod;
        }
        if (static_cast<int>(now - nextMemoryPoint) >= 0) {
            recordMemoryPoint((now - begin) / 1000.0);
            // The floor of 1 keeps the step above zero; otherwise a point would be taken on every
            // turn.
            nextMemoryPoint += static_cast<DWORD>(std::max(plan.memoryPointSeconds, 1)) * 1000;
        }
        if (static_cast<int>(now - nextClear) >= 0) { // the host keeps no history of its own
            for (auto& s : instances)
                s->callbacks.clear();
            nextClear += 500;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }

    recordMemoryPoint((GetTickCount() - begin) / 1000.0);
    // Workers stop before any final unload, and each is waited for with pumping before its join,
    // as it may still need an answer from this thread.
    quit = true;
    waitPumping([&] { return controlDone.load(); }, "the control thread");
    controller.join();
    for (int i = 0; i < plan.instances; ++i) {
        waitPumping([&] { return audioDone[i]->load(); }, "an audio thread");
        audio[i].join();
    }
    // Includes stopping the workers but not the final unloads.
    figures.seconds = (GetTickCount() - begin) / 1000.0;
    // The first one goes from another thread, the way a host's shut-down thread would do it.
    for (size_t i = 0; i < instances.size(); ++i)
        retire(*instances[i], i == 0);
    pumpPending();
    collect();
    return figures;
}

} // namespace

SoakFigures runSoak(hostlib::EffectModule& module, const SoakPlan& plan) {
    return Soak(module, plan).run();
}

// The overruns table is followed directly by the memory line, so it has to bring its own line end.
std::string describe(const SoakFigures& f) {
    std::ostringstream out;
    out << "instances " << f.instances << ", loads " << f.loads << " (unloads from another thread "
        << f.offThreadUnloads << "), windows while running " << f.windowsWhileRunning << "\n"
        << "wall time " << f.seconds << " s, simulated audio " << f.audioHours << " h at 44.1 kHz in "
        << f.blocks << " blocks, " << f.blockLengthChanges << " block length changes\n"
        << "parameter changes " << f.parameterChanges << ", starts and stops " << f.startsAndStops << "\n"
        << "resizes " << f.resizes << ", moves " << f.moves << ", move/size loops " << f.sizeMoveLoops
        << ", minimises " << f.minimises << ", display refreshes " << f.brackets << "\n"
        << "longest process call " << f.longestProcessMs << " ms, longest dialog thread turn "
        << f.longestDialogStepMs << " ms\n"
        << "process calls, all: " << f.processDurations << "\n"
        << "process calls of 1 to " << usualBlockLength << " samples: " << f.usualProcessDurations << "\n"
        << "those calls against the period at " << periodRate / 1000 << " kHz, by N (paced resyncs "
        << f.paceResyncs << "):\n"
        << f.usualOverruns << "private memory:";
    for (const MemoryPoint& p : f.memory)
        out << " " << p.seconds << " s " << p.megabytes << " MB (N " << p.sampleCounts << ");";
    out << "\n"
        << "faults: bracket " << f.bracketFaults << ", pass-through " << f.passThroughFaults << ", result "
        << f.resultFaults << ", read-back " << f.readBackFaults << ", non-finite pictures "
        << f.nonFinitePictures << ", leaked handles " << f.leakedHandles << " of " << f.handlesChecked
        << ", failed loads " << f.failedLoads << "\n";
    return out.str();
}
