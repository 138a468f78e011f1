// Loudness of the pair and its fold against the EBU's loudness test signals (EBU Tech 3341's
// stereo cases, generated here: 1 kHz sines at 48 kHz, levels in dBFS per channel), and the
// fold's difference on sources of known behaviour.
#include "scopehost/report/MonoLoudness.h"
#include "graph/math/Angles.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

const double rate = 48000;

struct Segment {
    double seconds;
    double dbfs; // peak of the 1 kHz sine on each channel
};

// Runs the segments in turn through a meter, left and right from `pair`, in blocks of odd size.
struct Measured {
    std::vector<LoudnessWindow> windows;
    IntegratedLoudness whole;
    IntegratedLoudness span;
    double library = -HUGE_VAL; // the pair's integrated loudness by libebur128's own gating
};

using Pair = std::function<void(double tone, int64_t frame, double& l, double& r)>;

void sameOnBoth(double tone, int64_t, double& l, double& r) {
    l = r = tone;
}

Measured run(const std::vector<Segment>& segments, const Pair& pair = sameOnBoth, double sampleRate = rate) {
    MonoLoudness meter(sampleRate);
    EXPECT_TRUE(meter.ok());
    Measured out;
    std::vector<double> left, right;
    int64_t frame = 0;
    for (const Segment& s : segments) {
        const int64_t n = std::llround(s.seconds * sampleRate);
        const double amplitude = std::pow(10.0, s.dbfs / 20.0);
        for (int64_t i = 0; i < n; ++i, ++frame) {
            double l, r;
            pair(amplitude * std::sin(2 * pi * 1000.0 * static_cast<double>(frame) / sampleRate), frame, l,
                 r);
            left.push_back(l);
            right.push_back(r);
        }
    }
    const size_t block = 7777;
    for (size_t at = 0; at < left.size(); at += block)
        meter.feed(left.data() + at, right.data() + at, std::min(block, left.size() - at), out.windows);
    meter.finish(out.windows);
    out.whole = meter.whole();
    LoudnessSpan span;
    for (const LoudnessWindow& w : out.windows)
        span.add(w);
    out.span = span.integrated();
    std::vector<double> interleaved;
    for (size_t i = 0; i < left.size(); ++i) {
        interleaved.push_back(left[i]);
        interleaved.push_back(right[i]);
    }
    ebur128_state* library = ebur128_init(2, static_cast<unsigned long>(sampleRate), EBUR128_MODE_I);
    if (library != nullptr) {
        ebur128_add_frames_double(library, interleaved.data(), left.size());
        ebur128_loudness_global(library, &out.library);
        ebur128_destroy(&library);
    }
    return out;
}

// EBU Tech 3341, table 1: integrated loudness within +-0.1 LU.
struct IntegratedCase {
    const char* what;
    std::vector<Segment> segments;
    double lufs;
};

TEST(MonoLoudness, MatchesTheEbuIntegratedCasesOnThePairTheFoldAndASpan) {
    const std::vector<IntegratedCase> cases = {
        {"case 1: -23 dBFS for 20 s", {{20, -23}}, -23.0},
        {"case 2: -33 dBFS for 20 s", {{20, -33}}, -33.0},
        {"case 3: the relative gate drops -36 dBFS around -23", {{10, -36}, {60, -23}, {10, -36}}, -23.0},
        {"case 4: both gates", {{10, -72}, {10, -36}, {60, -23}, {10, -36}, {10, -72}}, -23.0},
        {"case 5: -26, -20 for 20.1 s, -26", {{20, -26}, {20.1, -20}, {20, -26}}, -23.0},
    };
    for (const IntegratedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Measured r = run(c.segments);
        ASSERT_TRUE(r.whole.hasLoudness);
        EXPECT_NEAR(r.whole.lufs, c.lufs, 0.1) << r.whole.lufs;
        // L = R: the fold, as dual mono, is as loud and differs by nothing.
        EXPECT_NEAR(r.whole.foldLufs, c.lufs, 0.1);
        ASSERT_TRUE(r.whole.hasDifference);
        EXPECT_NEAR(r.whole.differenceLu, 0.0, 0.01);
        // The gating of the windows' blocks agrees with the library's own.
        EXPECT_NEAR(r.whole.lufs, r.library, 0.02);
        ASSERT_TRUE(r.span.hasLoudness);
        EXPECT_NEAR(r.span.lufs, c.lufs, 0.1);
        EXPECT_NEAR(r.span.lufs, r.whole.lufs, 0.05);
        EXPECT_NEAR(r.span.differenceLu, 0.0, 0.01);
    }
}

TEST(MonoLoudness, Case1ReadsTheSameAt44100Hz) {
    const Measured r = run({{20, -23}}, sameOnBoth, 44100);
    EXPECT_NEAR(r.whole.lufs, -23.0, 0.1);
    EXPECT_NEAR(r.windows.back().momentaryLufs, -23.0, 0.1);
}

// EBU Tech 3341 cases 9 and 12: a level alternating with the meter's own period reads -23.0
// at every moment once the meter's span is full (short-term 3 s, momentary 0.4 s).
TEST(MonoLoudness, MatchesTheEbuShortTermAndMomentaryCases) {
    std::vector<Segment> shortTerm, momentary;
    for (int i = 0; i < 10; ++i) {
        shortTerm.push_back({1.34, -20});
        shortTerm.push_back({1.66, -30});
    }
    for (int i = 0; i < 20; ++i) {
        momentary.push_back({0.18, -20});
        momentary.push_back({0.22, -30});
    }
    const Measured s = run(shortTerm);
    ASSERT_EQ(s.windows.size(), 300u);
    for (size_t k = 29; k < s.windows.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(s.windows[k].shortTermLufs, -23.0, 0.1);
        ASSERT_TRUE(s.windows[k].hasShortTermDifference);
        EXPECT_NEAR(s.windows[k].shortTermDifferenceLu, 0.0, 0.01);
    }
    const Measured m = run(momentary);
    ASSERT_EQ(m.windows.size(), 80u);
    for (size_t k = 3; k < m.windows.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(m.windows[k].momentaryLufs, -23.0, 0.1);
        EXPECT_TRUE(m.windows[k].hasBlock);
    }
    // Before 400 ms of audio there is no gating block.
    EXPECT_FALSE(m.windows[2].hasBlock);
}

// Noise in -1..1 from a seed.
struct Noise {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) * (2.0 / 16777216.0) - 1.0;
    }
};

TEST(MonoLoudness, TheFoldLosesWhatCancels) {
    struct Case {
        const char* what;
        Pair pair;
        double differenceLu;
        double tolerance;
    };
    auto noise = std::make_shared<Noise>(Noise{12345});
    const std::vector<Case> cases = {
        {"the right inverted: the fold is silent",
         [](double t, int64_t, double& l, double& r) { l = t, r = -t; }, loudnessFloorLufs, 0.0},
        {"left alone: half the amplitude on both speakers",
         [](double t, int64_t, double& l, double& r) { l = t, r = 0; }, 20 * std::log10(0.5) + 3.0103, 0.02},
        {"independent noise of equal level: -3 LU",
         [noise](double, int64_t, double& l, double& r) {
             l = 0.1 * noise->next();
             r = 0.1 * noise->next();
         },
         -3.0103, 0.1},
        {"the right 0.5 ms late at 1 kHz: half a period, the fold cancels",
         [](double t, int64_t f, double& l, double& r) {
             l = t;
             r = 0.1 * std::sin(2 * pi * 1000.0 * (static_cast<double>(f) - 24) / rate);
         },
         loudnessFloorLufs, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Measured r = run({{5, -20}}, c.pair);
        ASSERT_TRUE(r.whole.hasDifference);
        EXPECT_NEAR(r.whole.differenceLu, c.differenceLu, c.tolerance);
        EXPECT_NEAR(r.span.differenceLu, c.differenceLu, c.tolerance + 0.05);
        const LoudnessWindow& w = r.windows[25];
        ASSERT_TRUE(w.hasMomentaryDifference);
        EXPECT_NEAR(w.momentaryDifferenceLu, c.differenceLu, c.tolerance + 0.3);
    }
}

// A short last window makes no gating block: loud as it may be, it would count as a block of
// less than 400 ms. Here the file ends on 50 ms 20 dB above the rest.
TEST(MonoLoudness, AShortLastWindowIsNoGatingBlock) {
    const Measured r = run({{3.0, -30}, {0.05, -10}});
    ASSERT_EQ(r.windows.size(), 31u);
    EXPECT_TRUE(r.windows[29].hasBlock);
    EXPECT_FALSE(r.windows[30].hasBlock);
    EXPECT_NEAR(r.whole.lufs, r.library, 0.02);
    EXPECT_NEAR(r.whole.lufs, -30.0, 0.1); // as EBU case 1 reads -23 for -23 dBFS
}

TEST(MonoLoudness, WindowsFollowTheReportsCutAndSilenceHasNoLoudness) {
    // 11025 Hz: windows of 1102 and 1103 frames in turn, as PhaseWindowing cuts them.
    const Measured r = run({{1.05, -200}}, sameOnBoth, 11025);
    ASSERT_EQ(r.windows.size(), 11u);
    for (size_t k = 0; k < r.windows.size(); ++k) {
        EXPECT_EQ(r.windows[k].index, static_cast<int64_t>(k));
        EXPECT_EQ(r.windows[k].startFrame, static_cast<int64_t>(std::floor(k * 11025 / 10.0)));
        EXPECT_EQ(r.windows[k].momentaryLufs, loudnessFloorLufs);
        EXPECT_FALSE(r.windows[k].hasMomentaryDifference);
    }
    EXPECT_FALSE(r.whole.hasLoudness);
    EXPECT_FALSE(r.whole.hasDifference);
    EXPECT_FALSE(r.span.hasLoudness);
}

TEST(MonoLoudness, ASpanGatesOnlyItsOwnBlocks) {
    // The middle 60 s of case 3 alone, its first three windows' blocks reaching back before it.
    const Measured r = run({{10, -36}, {60, -23}, {10, -36}});
    LoudnessSpan span;
    for (size_t k = 100; k < 700; ++k)
        span.add(r.windows[k]);
    const IntegratedLoudness middle = span.integrated();
    ASSERT_TRUE(middle.hasLoudness);
    EXPECT_NEAR(middle.lufs, -23.0, 0.02);
    LoudnessSpan quiet;
    for (size_t k = 0; k < 100; ++k)
        quiet.add(r.windows[k]);
    EXPECT_NEAR(quiet.integrated().lufs, -36.0, 0.02);
    // Shorter than one block: nothing to gate.
    LoudnessSpan brief;
    for (size_t k = 200; k < 203; ++k)
        brief.add(r.windows[k]);
    EXPECT_FALSE(brief.integrated().hasLoudness);
}

TEST(MonoLoudness, NonFiniteSamplesCountAsSilence) {
    const double inf = HUGE_VAL;
    const Measured r = run({{2, -20}}, [inf](double t, int64_t f, double& l, double& r) {
        l = r = t;
        if (f % 100 == 0) l = inf, r = std::nan("");
    });
    ASSERT_TRUE(r.whole.hasLoudness);
    EXPECT_NEAR(r.whole.lufs, -20.0, 0.2);
}

} // namespace
