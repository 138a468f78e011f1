// The audio thread's promise, checked on the real module: once the first picture has been shown,
// process makes no call through the module's import table but pure runtime functions (memory
// copies, math): no heap, no lock or wait, nothing of the system, while the window thread draws,
// and while another thread changes the settings.
#include <cstdio>
#include <random>

#include "tests/wine/validate/AudioThread.h"
#include "tests/wine/validate/ImportCounter.h"
#include "tests/wine/validate/ValidatorFixture.h"

namespace {

struct SafetyCase {
    const char* what;
    int32_t samples;
    int blockLength;
    bool settingsChangeMeanwhile;
};

const SafetyCase safetyCases[] = {
    {"N 128 in blocks of 32", 128, 32, false},
    {"N 1024 in blocks of 512", 1024, 512, false},
    {"N 8192 in blocks of 64", 8192, 64, false},
    {"N 32768 in blocks of 4096", 32768, 4096, false},
    {"N 1024 in blocks of 256, settings changed by another thread meanwhile", 1024, 256, true},
};

// Another host thread: smoothing, normalize, chart type and sample count, every few milliseconds.
void changeSettings(ValidatorInstance& v, const std::atomic<bool>& quit, AudioThread& audio) {
    std::mt19937 rng(9);
    const int32_t counts[] = {512, 1024, 2048};
    while (!quit.load()) {
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0:
            v.setDouble(2, std::uniform_int_distribution<int>(0, 10)(rng) / 10.0);
            break;
        case 1:
            v.setInt(1, std::uniform_int_distribution<int>(0, 1)(rng));
            break;
        case 2:
            v.setInt(3, std::uniform_int_distribution<int>(0, 3)(rng));
            break;
        default: {
            const int32_t n = counts[std::uniform_int_distribution<int>(0, 2)(rng)];
            v.setInt(0, n);
            audio.sampleCount = n;
            break;
        }
        }
        Sleep(5);
    }
}

} // namespace

TEST_F(ValidatorTest, ProcessMakesNoHeapLockOrSystemCallAfterTheFirstPicture) {
    ImportCounter counter;
    std::string error;
    ASSERT_TRUE(counter.install(module.handle, error)) << error;
    ValidatorInstance* v = add(512);
    ASSERT_TRUE(v);
    showApart(*v, 0);
    // The stubs see the module's calls: start from another thread hands work to the window's.
    ASSERT_TRUE(runOffThread([&] {
        counter.watchThisThread(true);
        v->start();
        counter.watchThisThread(false);
    }));
    EXPECT_GT(counter.forbiddenCalls(), 0u)
        << "the import stubs counted nothing of a start from another thread: "
           "the count below would prove nothing";
    std::printf("  %zu imports of the module counted; start from another thread made %s\n",
                counter.hookedFunctions(), ImportCounter::describe(counter.calls(), false).c_str());
    // And the heap: a new sample count, watched on the window's thread, shows its allocations.
    counter.reset();
    counter.watchThisThread(true);
    v->setInt(0, 2048);
    counter.watchThisThread(false);
    std::printf("  a new sample count on the window's thread made %s\n",
                ImportCounter::describe(counter.calls(), true).c_str());

    const double seconds = runSeconds(0.5, 20);
    for (const SafetyCase& c : safetyCases) {
        SCOPED_TRACE(c.what);
        v->setInt(0, c.samples);
        AudioThread audio(*v, c.blockLength, 48000);
        audio.sampleCount = c.samples;
        counter.reset();
        audio.counting = true;
        audio.start(&counter);
        // The first picture: N samples collected, then shown.
        ASSERT_TRUE(
            pumpUntil([&] { return audio.samples.load() >= static_cast<uint64_t>(c.samples); }, 10000));
        ASSERT_TRUE(v->waitForPictures()) << "no picture was shown";
        const std::vector<ImportCall> first = counter.calls();
        counter.reset();

        std::atomic<bool> quit{false};
        std::thread changer;
        if (c.settingsChangeMeanwhile) changer = std::thread([&] { changeSettings(*v, quit, audio); });
        const uint64_t callsBefore = audio.checks.calls.load();
        const uint64_t samplesBefore = audio.samples.load();
        // At least two whole pictures completed inside the counted calls.
        const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
        pumpUntil(
            [&] {
                return static_cast<int>(until - GetTickCount()) <= 0 &&
                       audio.samples.load() - samplesBefore >= 2 * static_cast<uint64_t>(c.samples);
            },
            static_cast<int>(seconds * 1000) + 10000);
        quit = true;
        if (changer.joinable()) {
            // The changer may sit in setParameter until this thread pumps its message.
            std::atomic<bool> joined{false};
            std::thread joiner([&] {
                changer.join();
                joined = true;
            });
            EXPECT_TRUE(pumpUntil([&] { return joined.load(); }, 30000));
            joiner.join();
        }
        const std::vector<ImportCall> after = counter.calls();
        audio.counting = false;
        audio.stop();
        const uint64_t counted = audio.checks.calls.load() - callsBefore;
        std::printf("  %s: until the first picture %s; then in %llu calls: %s\n", c.what,
                    ImportCounter::describe(first, false).c_str(), static_cast<unsigned long long>(counted),
                    ImportCounter::describe(after, false).c_str());
        uint64_t forbidden = 0;
        for (const ImportCall& call : after)
            if (!call.permitted) forbidden += call.count;
        EXPECT_EQ(0u, forbidden)
            << "process made heap, lock, wait or system calls on the audio thread after the "
               "first picture: "
            << ImportCounter::describe(after, true);
        EXPECT_GT(counted, 0u);
        EXPECT_EQ(0u, audio.checks.faults()) << audio.checks.firstFault();
    }
    instances.clear(); // before the stubs go
    counter.uninstall();
}
