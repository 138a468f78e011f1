// Several instances under a host that never lets up, then a check that everything they took
// came back: windows, GDI objects, memory, the graph window class, and GDI+ for the next one.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "effect/PlugIn.h"
#include "graph/ZRGraph2D.h"
#include "tests/wine/common/ModuleFixture.h"
#include "tests/wine/common/Pixels.h"
#include "tests/wine/soak/ResourceCounts.h"
#include "tests/wine/soak/SoakInstance.h"
#include "tests/wine/soak/SoakRun.h"
#include "tests/wine/soak/WindowChurn.h"

using hostlib::callSlot;

namespace {

const char graphClass[] = "ZR_MYGRAPH2D_Lumivector";

// Memory the run may keep after everything is unloaded: the allocator's caches and what the
// system libraries build up once (fonts, GDI+ and thread bookkeeping). Runs of 6 and 40 s kept
// 0 to 6 MB whatever their length, and 60 load/unload cycles none at all; a leak per instance,
// per picture or per change grows past this within minutes.
constexpr size_t memoryToleranceBytes = 16u << 20;

// The longest process call the soak accepts. A host hears a call over its block's length (11.6 ms
// for 512 samples at 44.1 kHz) as a dropout. process only collects, so even the largest blocks
// (65536 samples) take about a millisecond; this bound leaves room for a loaded machine with three
// instances at full speed, and catches a call that waits or works on a whole picture again.
// LUMI_SOAK_MAX_PROCESS_MS sets another.
constexpr int longestProcessBoundMs = 50;

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// LUMI_SOAK_SECONDS (default 6) sets the length of the run; LUMI_SOAK_SEED repeats one.
int soakSeconds() {
    const int s = envInt("LUMI_SOAK_SECONDS", 6);
    return s > 0 ? s : 1;
}

// LUMI_SOAK_INSTANCES (default 3) instances; LUMI_SOAK_SPEED paces their audio threads at that many
// times real time, 0 at full speed. Up to 3 instances run at full speed by default, more in real
// time: eight threads calling back to back would starve the dialog thread of the processors.
int soakInstances() {
    const int n = envInt("LUMI_SOAK_INSTANCES", 3);
    return n > 0 ? n : 1;
}

double soakSpeed(int instances) {
    const char* v = std::getenv("LUMI_SOAK_SPEED");
    if (v && *v) return std::atof(v) > 0 ? std::atof(v) : 0.0;
    return instances > 3 ? 1.0 : 0.0;
}

uint32_t soakSeed() {
    return static_cast<uint32_t>(envInt("LUMI_SOAK_SEED", static_cast<int>(GetTickCount())));
}

bool graphClassRegistered(HMODULE module) {
    WNDCLASSA wc;
    return GetClassInfoA(module, graphClass, &wc) != FALSE;
}

// Ends the process if the run outlives its time by far: a deadlock on the dialog thread
// would otherwise hold the whole test until ctest's timeout.
class Watchdog {
  public:
    explicit Watchdog(int seconds) : stopped(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        thread = std::thread([this, seconds] {
            if (WaitForSingleObject(stopped, static_cast<DWORD>(seconds) * 1000) == WAIT_TIMEOUT) {
                std::printf("[  FAILED  ] soak hang: the run took over %d s\n", seconds);
                std::fflush(stdout);
                TerminateProcess(GetCurrentProcess(), 3);
            }
        });
    }
    ~Watchdog() {
        SetEvent(stopped);
        thread.join();
        CloseHandle(stopped);
    }

  private:
    HANDLE stopped;
    std::thread thread;
};

void report(const char* when, const ResourceCounts& c) {
    std::printf("%s: GDI objects %lu, USER objects %lu, thread windows %d, private memory %.1f MB%s\n", when,
                c.gdiObjects, c.userObjects, c.threadWindows, c.privateBytes / 1048576.0,
                c.privateIsPagefile ? " (PagefileUsage: PrivateUsage reads 0)" : "");
}

void recordFigures(const SoakFigures& f) {
    ::testing::Test::RecordProperty("instances", f.instances);
    ::testing::Test::RecordProperty("audio_hours", std::to_string(f.audioHours));
    ::testing::Test::RecordProperty("parameter_changes", std::to_string(f.parameterChanges));
    ::testing::Test::RecordProperty("resizes", std::to_string(f.resizes));
    ::testing::Test::RecordProperty("refreshes", std::to_string(f.brackets));
}

} // namespace

class SoakTest : public ModuleTest {
  protected:
    // A fresh instance shows a constant signal after one display tick: its graph drew it.
    bool freshInstanceDraws() {
        SoakInstance s;
        if (!s.load(module, 512, 1)) return false;
        int32_t off = 0;
        double none = 0.0;
        callSlot<void>(s.effect, hostlib::slotSetParameter, 1, static_cast<void*>(&off), 0);
        callSlot<void>(s.effect, hostlib::slotSetParameter, 2, static_cast<void*>(&none), 0);
        std::vector<double> left(512, 0.5 * 32768), right(512, 0.25 * 32768), outL(512), outR(512);
        double* in[2] = {left.data(), right.data()};
        double* out[2] = {outL.data(), outR.data()};
        double** inputs[2] = {&in[0], &in[1]};
        double** outputs[2] = {&out[0], &out[1]};
        for (int i = 0; i < 4; ++i)
            callSlot<int32_t>(s.effect, hostlib::slotProcess, inputs, outputs, 0);
        SendMessageA(s.dialog(), WM_TIMER, displayTimerId, 0);
        pumpPending();
        const PlugIn* p = static_cast<PlugIn*>(static_cast<ZREffect*>(s.effect));
        const int green = grabWindow(p->currentGraph->hwnd).count(0x00FF00);
        hostlib::unloadEffectWith(module, s.effect);
        s.effect = nullptr;
        return green > 0;
    }
};

TEST_F(SoakTest, InstancesSurviveAFullSpeedHostAndGiveEverythingBack) {
    const int seconds = soakSeconds();
    const uint32_t seed = soakSeed();
    const int instances = soakInstances();
    const double speed = soakSpeed(instances);
    char pace[48] = "at full speed";
    if (speed > 0) std::snprintf(pace, sizeof pace, "at %g times real time", speed);
    std::printf("soak: %d s, %d instances, audio %s, seed %u (LUMI_SOAK_SEED repeats it)\n", seconds,
                instances, pace, seed);
    Watchdog watchdog(seconds + 120);

    // One short round first: what the system builds once is not a leak.
    SoakPlan warmUp;
    warmUp.seconds = 1;
    warmUp.seed = seed ^ 0x5A5A5A5Au;
    warmUp.replaceInstances = false;
    warmUp.printMemory = false;
    runSoak(module, warmUp);
    pumpPending();
    const ResourceCounts before = takeResourceCounts();

    SoakPlan plan;
    plan.seconds = seconds;
    plan.seed = seed;
    plan.instances = instances;
    plan.speed = speed;
    plan.memoryPointSeconds = envInt("LUMI_SOAK_MEMORY_POINT_SECONDS", 300);
    const SoakFigures f = runSoak(module, plan);
    pumpPending();
    const ResourceCounts after = takeResourceCounts();

    std::printf("%s", describe(f).c_str());
    report("before", before);
    report("after", after);
    recordFigures(f);

    EXPECT_EQ(0u, f.failedLoads);
    EXPECT_EQ(0u, f.bracketFaults);
    EXPECT_EQ(0u, f.passThroughFaults);
    EXPECT_EQ(0u, f.resultFaults);
    EXPECT_EQ(0u, f.readBackFaults);
    EXPECT_EQ(0u, f.nonFinitePictures);
    EXPECT_EQ(0u, f.leakedHandles);
    EXPECT_GT(f.handlesChecked, 0u);
    EXPECT_GT(f.brackets, 0u) << "the display timer never copied a picture";
    EXPECT_GT(f.parameterChanges, 0u);
    const int boundMs = envInt("LUMI_SOAK_MAX_PROCESS_MS", longestProcessBoundMs);
    EXPECT_LE(f.longestProcessMs, boundMs)
        << "a process call took " << f.longestProcessMs << " ms, over the " << boundMs
        << " ms that even a loaded machine allows: the audio thread waited or did far more than its block's "
           "work";

    EXPECT_GT(f.windowsWhileRunning, before.threadWindows); // the count sees the effect's windows
    EXPECT_EQ(before.threadWindows, after.threadWindows);
    if (guiCountsAvailable(before)) {
        EXPECT_LE(after.gdiObjects, before.gdiObjects + 4);
        EXPECT_LE(after.userObjects, before.userObjects + 4);
    } else {
        std::printf(
            "GetGuiResources answers 0 here; the effect's own handles were checked one by one instead\n");
    }
    EXPECT_LE(after.privateBytes, before.privateBytes + memoryToleranceBytes);

    // The last graph gone took the class with it; the next one registers it and starts GDI+ again.
    EXPECT_FALSE(graphClassRegistered(module.handle));
    EXPECT_TRUE(freshInstanceDraws());
    EXPECT_FALSE(graphClassRegistered(module.handle));
}
