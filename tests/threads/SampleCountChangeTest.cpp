#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <thread>

namespace {

const int counts[] = {128, 8192, 1000, 256, 4096, 512, 2048, 7, 32768, 1024};

bool offered(int n) {
    return std::find(std::begin(counts), std::end(counts), n) != std::end(counts);
}

// The display side changes the sample count again and again while the audio thread plays and a
// host thread reads the count, as getParameter does. Under ThreadSanitizer a plain field read
// across the threads shows as a race. Each change builds its buffers before it swaps them in, so
// process skips at most the one block that meets the swap: never a block while no buffers exist.
TEST(SampleCountChange, SkipsAtMostTheBlockThatMeetsTheSwap) {
    constexpr int changes = 400;
    SignalPath s;
    ASSERT_TRUE(changeSampleCount(s, 1024));

    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        HostChannels in(256, 1000.0), out(256);
        while (!done.load()) {
            const uint32_t skippedBefore = s.skippedBlocks.load();
            processHostBlock(s, in.pins(), out.pins(), 256);
            blocks.fetch_add(1);
            // A host's next block comes a period later, long after a swap: the swap this block
            // met is over before the next one starts.
            while (s.skippedBlocks.load() != skippedBefore && s.bufferLock.locked.load() && !done.load())
                std::this_thread::yield();
        }
    });
    std::atomic<long> reads{0}, strangeReads{0};
    std::thread host([&] {
        while (!done.load()) {
            if (!offered(s.sampleCount.load())) strangeReads.fetch_add(1);
            reads.fetch_add(1);
        }
    });

    int failures = 0;
    for (int i = 0; i < changes; ++i) {
        // The audio thread plays around every change, so that blocks meet the changes.
        const long before = blocks.load();
        while (blocks.load() < before + 3)
            std::this_thread::yield();
        if (!changeSampleCount(s, counts[i % 10])) ++failures;
    }
    while (reads.load() == 0)
        std::this_thread::yield();
    done = true;
    audio.join();
    host.join();
    std::printf("%u of %ld blocks skipped over %d changes\n", s.skippedBlocks.load(), blocks.load(), changes);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(strangeReads.load(), 0);
    EXPECT_LE(s.skippedBlocks.load(), static_cast<uint32_t>(changes))
        << "blocks skipped beyond the one that meets each swap, of " << blocks.load();
    EXPECT_EQ(s.sampleCount.load(), counts[(changes - 1) % 10]);
    EXPECT_EQ(s.bufferLength, counts[(changes - 1) % 10]);
    releaseBuffers(s);
}

} // namespace
