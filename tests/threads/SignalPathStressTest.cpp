#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// The audio thread processes blocks without pause while a control thread reallocates, releases
// and clears the buffers, changes the settings and takes pictures for the display. Run it under the address
// and thread sanitizers: any overlap of the two shows up there as a use after free or a data race.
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
        showLatestPicture(s, static_cast<PictureStage>(1 + i % 3));
        if (i % 4 == 3) releaseBuffers(s);
    }
    done = true;
    audio.join();
    releaseBuffers(s);
    EXPECT_EQ(failures, 0);
    EXPECT_GT(blocks.load(), 0);
}

// Host sample t is t + 1 on the left and -(t + 1) on the right; with smoothing and normalization
// off, a whole picture is N consecutive counts.
bool wholePicture(const SignalPath& s) {
    const double step = 1.0 / 32768.0, first = s.leftBuffer[0];
    for (int i = 0; i < s.bufferLength; ++i)
        if (s.leftBuffer[i] != first + i * step || s.rightBuffer[i] != -s.leftBuffer[i]) return false;
    return first > 0 && first == std::floor(first / step) * step;
}

// The display takes a thousand pictures while the audio thread plays: none is torn, none comes
// twice, the pictures only move forward, and every sample fed is collected.
TEST(SignalPathStress, EverySampleIsCollectedAndEveryShownPictureIsWhole) {
    constexpr int n = 256, takes = 1000;
    SignalPath s;
    s.sampleCount = n;
    s.smoothing = 0;
    s.normalize = 0;
    ASSERT_TRUE(allocateBuffers(s));

    std::atomic<bool> done{false};
    long fed = 0;
    std::thread audio([&] {
        const int lengths[] = {64, 100, 1, 512, 37};
        HostChannels in(512), out(512);
        for (long b = 0; !done.load(std::memory_order_relaxed); ++b) {
            const int length = lengths[b % 5];
            for (int i = 0; i < length; ++i) {
                in.samples[0][i] = static_cast<double>(fed + i + 1);
                in.samples[1][i] = -static_cast<double>(fed + i + 1);
            }
            processHostBlock(s, in.pins(), out.pins(), length);
            fed += length;
        }
    });

    int taken = 0, torn = 0, backwards = 0;
    double lastFirst = 0;
    while (taken < takes) {
        if (!showLatestPicture(s, polarStage)) {
            std::this_thread::yield();
            continue;
        }
        ++taken;
        if (!wholePicture(s)) ++torn;
        if (s.leftBuffer[0] <= lastFirst) ++backwards;
        lastFirst = s.leftBuffer[0];
    }
    done = true;
    audio.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(static_cast<long>(s.completed) * n + s.fillCount, fed);
    releaseBuffers(s);
}

} // namespace
