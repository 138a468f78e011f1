#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The audio thread processes blocks without pause while a control thread reallocates, releases
// and clears the buffers and changes the settings. Run it under the address and thread
// sanitizers: any overlap of the two shows up there as a use after free or a data race.
TEST(SignalPathStress, ReallocationNeverOverlapsProcessing) {
    constexpr int reallocations = 2000;
    const int counts[] = {128, 8192, 1000, 256, 1, 4096, 512, 2048, 7};
    SignalPath s;
    s.sampleCount = 1024;
    ASSERT_TRUE(allocateBuffers(s));

    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        HostChannels in(512), out(512);
        for (int i = 0; i < 512; ++i) {
            in.samples[0][i] = 20000.0 * ((i % 37) - 18) / 18.0;
            in.samples[1][i] = -9000.0 * ((i % 23) - 11) / 11.0;
        }
        const int lengths[] = {512, 64, 333, 0, 480};
        for (long b = 0; !done.load(std::memory_order_relaxed); ++b) {
            processHostBlock(s, in.pins(), out.pins(), lengths[b % 5]);
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });

    // Not before the audio thread is under way, so that the two really run side by side.
    while (blocks.load() == 0)
        std::this_thread::yield();
    int failures = 0;
    for (int i = 0; i < reallocations; ++i) {
        s.sampleCount = counts[i % 9];
        if (!allocateBuffers(s)) ++failures;
        if (i % 5 == 0) clearSmoothingHistory(s);
        if (i % 7 == 0) setSmoothing(s, (i % 3) * 0.4);
        if (i % 11 == 0) setNormalize(s, i % 2);
        if (i % 4 == 3) releaseBuffers(s);
    }
    done = true;
    audio.join();
    releaseBuffers(s);
    EXPECT_EQ(failures, 0);
    EXPECT_GT(blocks.load(), 0);
}

} // namespace
