// The input's flags from whole-file sums: mono, dual mono, a silent channel, dropped channels,
// DC; and their lines.
#include "scopehost/report/InputFlags.h"
#include "graph/math/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds one second of stereo from a function of the frame index and checks the flags, and the
// lines they turn into, against what the source was made to be. flagsOf gathers the samples with
// addInputFrames into one InputSums, then hands the sums to inputFlags with a channel count and a
// DC threshold in dBFS. The verdict thus rests on sums over the whole signal, and the channel
// count comes from the caller, since the sums hold two channels whatever the file had.
InputFlags flagsOf(const std::function<void(int, double&, double&)>& pair, int channels = 2,
                   double threshold = inputDefaultDcDbfs) {
    const int n = 44100;
    std::vector<double> left(n), right(n);
    for (int i = 0; i < n; ++i)
        pair(i, left[i], right[i]);
    InputSums sums;
    // Two blocks of unequal length, 10000 and 34100 frames, go into the same sums: the flags must
    // not depend on how the file is cut into blocks.
    addInputFrames(sums, left.data(), right.data(), 10000);
    addInputFrames(sums, left.data() + 10000, right.data() + 10000, n - 10000);
    // EXPECT and not ASSERT, since GoogleTest's fatal assertions need a function that returns
    // void.
    EXPECT_EQ(sums.frames, n);
    return inputFlags(sums, channels, threshold);
}

// 441 Hz fits 44100 frames with 441 whole periods, so the tone's mean is zero and the DC measured
// is just the constant a case adds.
double tone(int i) {
    return 0.5 * std::sin(2 * pi * 441.0 * i / 44100.0);
}

TEST(InputFlags, FlagsWhatTheSourceIs) {
    struct Case {
        const char* what;
        std::function<void(int, double&, double&)> pair;
        int channels;
        std::vector<std::string> lines;
    };
    // Percent and dBFS give the same offset twice: 0.01 is 1.00 % and 20 * log10(0.01) = -40.0
    // dBFS. Cases about dropped channels or DC invert the right side so that dual mono adds no
    // line of its own.
    const std::vector<Case> cases = {
        {"plain stereo",
         [](int i, double& l, double& r) { l = tone(i), r = 0.5 * std::sin(2 * pi * 551.0 * i / 44100.0); },
         2,
         {}},
        {"a mono file, both sides the one channel",
         [](int i, double& l, double& r) { l = r = tone(i); },
         1,
         {"mono source: one channel, played on both"}},
        {"dual mono: identical channels",
         [](int i, double& l, double& r) { l = r = tone(i); },
         2,
         {"dual mono: the two channels carry the same signal"}},
        {"dual mono within 16-bit rounding",
         [](int i, double& l, double& r) {
             l = tone(i);
             // Rounding to steps of 1/32768 moves a sample by at most 1/65536, about 0.000015,
             // which still counts as the same signal; the gain of 0.99 in the next case moves it
             // by up to 0.005 and does not.
             r = std::round(tone(i) * 32768) / 32768;
         },
         2,
         {"dual mono: the two channels carry the same signal"}},
        {"the right a little quieter is no dual mono",
         [](int i, double& l, double& r) { l = tone(i), r = 0.99 * l; },
         2,
         {}},
        {"the right silent",
         [](int i, double& l, double& r) { l = tone(i), r = 0; },
         2,
         {"the right channel is silent"}},
        {"the left silent but for DC",
         [](int i, double& l, double& r) { l = 0.01, r = tone(i); },
         2,
         {"the left channel is silent", "DC on the left channel: +1.00 % of full scale (-40.0 dBFS)"}},
        {"eight channels, the first two stereo",
         [](int i, double& l, double& r) { l = tone(i), r = -tone(i); },
         8,
         {"6 channels beyond the first two dropped (the file has 8)"}},
        {"three channels",
         [](int i, double& l, double& r) { l = tone(i), r = -tone(i); },
         3,
         {"1 channel beyond the first two dropped (the file has 3)"}},
        {"DC on the right below full scale",
         [](int i, double& l, double& r) { l = tone(i), r = -tone(i) - 0.005; },
         2,
         {"DC on the right channel: -0.50 % of full scale (-46.0 dBFS)"}},
        {"DC under the threshold",
         [](int i, double& l, double& r) { l = tone(i), r = -tone(i) + 0.0005; },
         2,
         {}},
        {"silence flags nothing", [](int, double& l, double& r) { l = r = 0; }, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole list is compared, so an extra line or another order fails too.
        EXPECT_EQ(inputFlagLines(flagsOf(c.pair, c.channels)), c.lines);
    }
}

TEST(InputFlags, DcIsMeasuredPerChannelAgainstTheThreshold) {
    // 0.002 is about -54 dBFS and gets flagged, -0.0001 is -80 dBFS and does not. The offsets also
    // set the channels 0.0021 apart, too far for dual mono.
    const InputFlags f =
        flagsOf([](int i, double& l, double& r) { l = tone(i) + 0.002, r = tone(i) - 0.0001; });
    EXPECT_NEAR(f.dcLeft, 0.002, 1e-6);
    EXPECT_NEAR(f.dcRight, -0.0001, 1e-6);
    EXPECT_NEAR(f.dcLeftDbfs, 20 * std::log10(0.002), 0.01);
    EXPECT_TRUE(f.dcLeftFlagged);
    EXPECT_FALSE(f.dcRightFlagged);
    EXPECT_FALSE(f.dualMono);
    // The same signal with the threshold at -90 dBFS, now below the right channel's -80.
    const InputFlags strict =
        flagsOf([](int i, double& l, double& r) { l = tone(i) + 0.002, r = tone(i) - 0.0001; }, 2, -90.0);
    EXPECT_TRUE(strict.dcRightFlagged);
    // A mono file's DC is its one channel's.
    const InputFlags mono = flagsOf([](int i, double& l, double& r) { l = r = tone(i) + 0.01; }, 1);
    EXPECT_EQ(inputFlagLines(mono),
              (std::vector<std::string>{"mono source: one channel, played on both",
                                        "DC on the one channel: +1.00 % of full scale (-40.0 dBFS)"}));
}

TEST(InputFlags, NonFiniteSamplesCountAsZeroAndNoFramesFlagNothing) {
    // Every seventh frame is infinite on the left and NaN on the right. Taken as zero on both
    // sides, such frames leave the channels identical and the sums finite; a single one added as
    // it is would spoil the mean.
    const InputFlags f = flagsOf([](int i, double& l, double& r) {
        l = r = tone(i);
        if (i % 7 == 0) l = HUGE_VAL, r = std::nan("");
    });
    EXPECT_TRUE(f.dualMono);
    EXPECT_TRUE(std::isfinite(f.dcLeft));
    EXPECT_TRUE(inputFlagLines(inputFlags(InputSums(), 2)).empty());
}

} // namespace
