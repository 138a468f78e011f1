// What changes between sessions of a host: the sample rate (stop, new rate and block length,
// start) and the block length, from one sample to 8192 and from one call to the next. The
// buffers always hold exactly the announced length and end at a page the effect may not touch.
#include <cstdio>
#include <random>

#include "tests/wine/validate/AudioThread.h"
#include "tests/wine/validate/ValidatorFixture.h"

namespace {

struct RateCase {
    double rate;
    int blockLength; // about 10 ms, as hosts often choose
};

const RateCase rates[] = {{44100, 441}, {48000, 480},   {88200, 882},
                          {96000, 960}, {192000, 1920}, {44100, 512}};

const int fixedLengths[] = {1,   2,   3,    31,   32,   33,   64,   127,  128, 255,
                            441, 512, 1000, 1024, 2048, 4095, 4096, 8191, 8192};

// Feeds `samples` in blocks of `length`, each announced before it goes.
void feed(ValidatorInstance& v, GuardedChannels& channels, StereoSignal& signal, int length, int samples,
          ProcessChecks& checks) {
    v.announceBlockLength(length);
    channels.place(length);
    for (int fed = 0; fed < samples; fed += length) {
        signal.fill(channels);
        checkedProcess(v.effect, channels, checks);
    }
}

} // namespace

TEST_F(ValidatorTest, StopNewRateStartCyclesKeepTheScopeRunning) {
    ValidatorInstance* v = add(512);
    ASSERT_TRUE(v);
    showApart(*v, 0);
    v->start();
    const double seconds = runSeconds(0.6, 10);
    for (const RateCase& r : rates) {
        SCOPED_TRACE("at " + std::to_string(static_cast<int>(r.rate)) + " Hz in blocks of " +
                     std::to_string(r.blockLength));
        v->stop();
        v->announceBlockLength(r.blockLength); // the host's new rate brings a new block length
        v->start();
        const uint64_t refreshesBefore = v->refreshes();
        AudioThread audio(*v, r.blockLength, r.rate);
        audio.start();
        const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
        pumpUntil([&] { return static_cast<int>(until - GetTickCount()) <= 0; },
                  static_cast<int>(seconds * 1000) + 100);
        audio.stop();
        const uint64_t refreshes = v->refreshes() - refreshesBefore;
        std::printf(
            "  %6.0f Hz, blocks of %4d: %s; %llu refreshes in %.1f s; %s; over the block's period (%.2f "
            "ms): %llu\n",
            r.rate, r.blockLength, audio.checks.summary().c_str(), static_cast<unsigned long long>(refreshes),
            seconds, audio.durations.summary().c_str(), 1000.0 * r.blockLength / r.rate,
            static_cast<unsigned long long>(audio.overOwnPeriod.load()));
        EXPECT_EQ(0u, audio.checks.faults()) << audio.checks.firstFault();
        EXPECT_GT(audio.checks.calls.load(), 0u);
        // The display timer runs about five times a second whatever the rate.
        EXPECT_GE(refreshes, longRun() ? static_cast<uint64_t>(2 * seconds) : 1u)
            << "the display stalled after a restart at a new rate";
    }
    EXPECT_EQ(0u, v->bracketFaults()) << "displayBegin/displayEnd must pair on the window's thread";
    ASSERT_TRUE(v->waitForPictures());
    EXPECT_GT(v->picture().count(0x00FF00), 0) << "after the last restart the chart shows no markers";
}

TEST_F(ValidatorTest, BlockLengthsFromOneTo8192AndChangingEveryCallDrawTheSamePicture) {
    // Without smoothing or normalization every complete picture of the periodic signal is the
    // same, however the host cuts it into blocks.
    ValidatorInstance* v = add(512);
    ASSERT_TRUE(v);
    const int n = 1024;
    v->writeState({n, 0, 0.0, 0});
    showApart(*v, 0);
    v->start();
    GuardedChannels channels(8192);
    StereoSignal signal(v->fullScale);
    ProcessChecks checks;
    feed(*v, channels, signal, 512, 2 * n, checks);
    ASSERT_TRUE(v->waitForPictures());
    const PixelImage reference = v->picture();
    ASSERT_GT(reference.count(0x00FF00), 0) << "the reference picture shows no markers";

    for (int length : fixedLengths) {
        feed(*v, channels, signal, length, 2 * n + length, checks);
        ASSERT_TRUE(v->waitForPictures()) << "no picture after blocks of " << length;
        EXPECT_EQ(0, differingPixels(reference, v->picture()))
            << "blocks of " << length << " draw another picture";
    }
    EXPECT_EQ(0u, checks.faults()) << checks.firstFault();

    // Then a new length on every call, announced right before it.
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> anyLength(1, 8192);
    const int calls = longRun() ? 20000 : 600;
    uint64_t samples = 0;
    for (int i = 0; i < calls; ++i) {
        const int length = i % 50 == 0 ? 8192 : anyLength(rng) >> (i % 7); // short ones too
        feed(*v, channels, signal, length < 1 ? 1 : length, 1, checks);
        samples += static_cast<uint64_t>(length < 1 ? 1 : length);
    }
    feed(*v, channels, signal, 4096, n, checks); // the last picture complete
    ASSERT_TRUE(v->waitForPictures());
    EXPECT_EQ(0, differingPixels(reference, v->picture()))
        << "lengths changing every call draw another picture";
    EXPECT_EQ(0u, checks.faults()) << checks.firstFault();
    std::printf("  %d block lengths and %d calls of a new length each (%llu samples): %s\n",
                static_cast<int>(sizeof fixedLengths / sizeof fixedLengths[0]), calls,
                static_cast<unsigned long long>(samples), checks.summary().c_str());
}
