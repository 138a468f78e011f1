// The host's sample sources (looped files, sought signals) and its real-time block schedule.
#include "scopehost/audio/SampleSource.h"
#include "scopehost/hostlib/BlockPacing.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/native/scopehost/audio/WavImages.h"

namespace {

// Tests where playback samples come from and when the next block is due. A three-frame WAV built
// in memory is opened as a stream and wrapped as a source that loops and seeks, and a generated
// signal goes through the same source calls. The pacer keeps a due time that moves on one period
// with each block sent, and it takes the current time as an argument, so no test has to wait.
struct ThreeFrames {
    std::vector<float> left{0.1f, 0.2f, 0.3f}, right{-0.1f, -0.2f, -0.3f};
    std::vector<uint8_t> image;
    ThreeFrames() {
        WavBytes data;
        for (int i = 0; i < 3; ++i)
            data.f32(left[i]).f32(right[i]);
        image = wavImage(WavBytes().chunk("fmt ", wavFormatBody(3, 2, 1000, 32)).chunk("data", data.b));
    }
};

TEST(HostSampleSource, FileLoopsAcrossBlocksAndSeeksWrapRound) {
    const ThreeFrames clip;
    MemoryReader file(clip.image.data(), clip.image.size());
    WavStream wav;
    std::string error;
    ASSERT_TRUE(openWavStream(wav, file, error)) << error;
    SampleSource s = wavSource(wav);
    EXPECT_EQ(1000.0, sourceRate(s));
    std::vector<double> l(7), r(7);
    readSource(s, l.data(), r.data(), 7);
    // Seven frames from a clip of three pass the end twice within a single read; the next read
    // starts at frame 7 mod 3 = 1.
    const int order[7] = {0, 1, 2, 0, 1, 2, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(clip.left[order[i]], l[i]) << i;
        EXPECT_EQ(clip.right[order[i]], r[i]) << i;
    }
    readSource(s, l.data(), r.data(), 1); // carries on where the last block ended
    EXPECT_EQ(clip.left[1], l[0]);

    const struct {
        double seconds;
        int frame;
    } seeks[] = {{0.0, 0}, {0.002, 2}, {0.005, 2}, {0.0045, 1}, {-3.0, 0}, {1e30, 1}};
    // At 1000 Hz, 0.005 s is frame 5, which wraps to 2, and 0.0045 s is 4.5, cut to 4, which wraps
    // to 1. The held 1e15 leaves 1 when divided by 3.
    for (const auto& c : seeks) {
        SCOPED_TRACE(c.seconds);
        seekSource(s, c.seconds);
        readSource(s, l.data(), r.data(), 1);
        EXPECT_EQ(clip.left[c.frame], l[0]); // 1e30 s is held at 1e15 frames
    }
}

TEST(HostSampleSource, SignalSeekLandsOnTheSampleOfThatTime) {
    SampleSource s = signalSource(panSignal, 48000);
    EXPECT_EQ(48000.0, sourceRate(s));
    seekSource(s, 2.5);
    // 2.5 s at 48000 Hz is sample 120000, and reading 64 samples moves the position to 120064.
    EXPECT_EQ(120000, s.signal.position);
    std::vector<double> l(64), r(64);
    readSource(s, l.data(), r.data(), 64);
    EXPECT_EQ(120064, s.signal.position);
    TestSignal direct;
    direct.kind = panSignal;
    direct.sampleRate = 48000;
    direct.position = 120000;
    std::vector<double> dl(64), dr(64);
    renderTestSignal(direct, dl.data(), dr.data(), 64);
    // Compared exactly: a sought source must give the same samples as a generator started at that
    // position.
    EXPECT_EQ(dl, l);
    EXPECT_EQ(dr, r);
}

TEST(HostSampleSource, FullScaleFollowsTheSampleFormatAnswer) {
    EXPECT_EQ(2147483392.0, hostFullScale(2));
    EXPECT_EQ(32768.0, hostFullScale(1));
    EXPECT_EQ(32768.0, hostFullScale(0));
    EXPECT_EQ(32768.0, hostFullScale(16));
}

TEST(HostBlockPacing, BlocksAreDueOnePeriodApartAndALostScheduleRestarts) {
    BlockPacer p = startPacer(441, 44100.0, 100.0);
    EXPECT_DOUBLE_EQ(0.01, p.blockSeconds);
    EXPECT_EQ(0.0, secondsUntilDue(p, 100.0));
    blockSent(p);
    EXPECT_NEAR(0.006, secondsUntilDue(p, 100.004), 1e-12);
    EXPECT_EQ(0.0, secondsUntilDue(p, 100.010));
    blockSent(p);
    // Slightly late blocks catch up one after another, without waiting.
    EXPECT_EQ(0.0, secondsUntilDue(p, 100.05));
    EXPECT_EQ(0, p.resyncs);
    EXPECT_NEAR(100.02, p.nextDue, 1e-9);
    // Far behind (a stall): the schedule starts again from now instead of bursting.
    EXPECT_EQ(0.0, secondsUntilDue(p, 101.0));
    EXPECT_EQ(1, p.resyncs);
    EXPECT_EQ(101.0, p.nextDue);
    blockSent(p);
    EXPECT_NEAR(0.01, secondsUntilDue(p, 101.0), 1e-12);
}

TEST(HostBlockPacing, EmptyBlocksOrNoRateStillGoAtASaneRate) {
    // No frames would make the period zero and no rate would divide by zero, so both fall back to
    // 0.01 s.
    EXPECT_EQ(0.01, startPacer(0, 44100.0, 0.0).blockSeconds);
    EXPECT_EQ(0.01, startPacer(512, 0.0, 0.0).blockSeconds);
}

} // namespace
