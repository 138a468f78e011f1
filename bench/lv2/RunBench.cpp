// The plug-in's run() as a host calls it, loaded from the bundle beside this program
// (build/lv2/lumivector.lv2, or the binary in LUMI_LV2_BINARY): the same block at sample counts
// from 128 to 32768, so that the cost of a call shows whether it grows with N.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

#include "Lv2PluginHost.h"

namespace {

std::string binaryPath() {
    if (const char* path = std::getenv("LUMI_LV2_BINARY")) return path;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(".");
    dir = dir.substr(0, dir.find_last_of('/'));
    return dir + "/lumivector.lv2/lumivector.so";
}

void runBlock(benchmark::State& state) {
    const auto block = static_cast<uint32_t>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    std::string error;
    lv2host::Plugin plugin(binaryPath(), 48000, block, true, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (auto& channel : plugin.in)
        for (float& x : channel)
            x = sample(random);
    // The count in force before timing: the worker has reallocated.
    const uint32_t before = plugin.worker.done.load();
    plugin.controls[samplesProperty] = static_cast<float>(count);
    plugin.run(block);
    while (count != defaultSampleCount && plugin.worker.done.load() == before)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 4 * count / static_cast<int>(block) + 4; ++i)
        plugin.run(block);

    for (auto _ : state)
        plugin.run(block);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(block),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(runBlock)->ArgNames({"block", "N"})->ArgsProduct({{64, 512, 4096}, {128, 1024, 8192, 32768}});

BENCHMARK_MAIN();
