// The delay between the channels on noise and tones of known delay, the rule that names it,
// its text, and windows cut at the report's times whatever the block sizes.
#include "scopehost/report/ChannelDelay.h"
#include "graph/math/Angles.h"
#include "tests/native/scopehost/report/ReportSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Measures the delay between two channels in windows of a tenth of a second, on signals whose true
// delay or filtering is known. This seeded generator gives repeatable noise, and the helpers below
// feed whole signals in blocks and collect the finished windows. Each window carries a correlation
// curve, which can be added into a span, and an estimate drawn from it. The tests then check both
// that a real delay is named and that unrelated, periodic or merely filtered channels yield none.
struct Noise {
    uint32_t state;
    double next() {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every platform and
        // depends only on the seed.
        state = state * 1664525u + 1013904223u;
        // The shift keeps the upper 24 bits, 0 to 16777215; scaling by 2 / 2^24 and taking off 1
        // gives values from -1 up to but not including 1.
        return (state >> 8) * (2.0 / 16777216.0) - 1.0;
    }
};

// A source of `seconds`, left and right taken from it by `pair` (frame, source) -> l, r.
std::vector<DelayWindow>
measure(double rate, double seconds,
        const std::function<void(size_t, const std::vector<double>&, double&, double&)>& pair,
        size_t block = 3001) {
    const size_t n = static_cast<size_t>(seconds * rate);
    Noise noise{7};
    // The 1000 extra frames give 500 spare at either end. Since pair receives i + 500, it may look
    // up to 500 frames back or ahead without leaving the source.
    std::vector<double> source(n + 1000);
    for (double& v : source)
        v = 0.5 * noise.next();
    std::vector<double> left(n), right(n);
    for (size_t i = 0; i < n; ++i)
        pair(i + 500, source, left[i], right[i]);
    ChannelDelay delay(rate);
    std::vector<DelayWindow> done;
    for (size_t at = 0; at < n; at += block)
        delay.feed(left.data() + at, right.data() + at, std::min(block, n - at), done);
    // Windows that fill up are delivered by feed; finish closes the one still open, so leaving it
    // out would lose a partial last window.
    delay.finish(done);
    return done;
}

TEST(ChannelDelay, NamesTheLagOfNoiseDelayedOnOneChannel) {
    struct Case {
        const char* what;
        int lag; // frames the right comes after the left
        const char* text;
    };
    // The text rounds to hundredths of a millisecond: 44 frames at 44100 Hz are 0.998 ms, shown as
    // 1.00, and 220 frames are 4.989 ms. The 5 ms limit lies at 220.5 frames.
    const std::vector<Case> cases = {
        {"right 44 frames late", 44, "right 1.00 ms late"},
        {"left 22 frames late", -22, "left 0.50 ms late"},
        {"right one frame late", 1, "right 0.02 ms late"},
        {"right 220 frames late, just inside 5 ms", 220, "right 4.99 ms late"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto windows =
            measure(44100, 1.0, [&](size_t i, const std::vector<double>& s, double& l, double& r) {
                l = s[i];
                // Taking the right from earlier in the source makes it late. A lag of -22 reads
                // ahead instead, so the left is the late one.
                r = s[i - c.lag];
            });
        ASSERT_EQ(windows.size(), 10u);
        for (const DelayWindow& w : windows) {
            SCOPED_TRACE(w.index);
            ASSERT_TRUE(w.estimate.found);
            EXPECT_NEAR(w.estimate.bestLagFrames, c.lag, 0.05);
            // The last window's right channel runs past the end into silence at the larger lags.
            EXPECT_GT(w.estimate.bestCorrelation, w.index == 9 ? 0.97 : 0.99);
            EXPECT_EQ(delayText(w.estimate), c.text);
        }
    }
}

TEST(ChannelDelay, NamesNothingWithoutAClearPeak) {
    struct Case {
        const char* what;
        std::function<void(size_t, const std::vector<double>&, double&, double&)> pair;
        bool hasCorrelation;
    };
    // Captured by reference, so its state runs on from window to window and case to case; a copy
    // in each lambda would start the sequence again.
    Noise other{99};
    const std::vector<Case> cases = {
        {"the same on both",
         [](size_t i, const std::vector<double>& s, double& l, double& r) { l = r = s[i]; }, true},
        {"independent noise",
         [&other](size_t i, const std::vector<double>& s, double& l, double& r) {
             l = s[i];
             r = 0.5 * other.next();
         },
         true},
        {"a 1 kHz tone 0.3 ms late: a period later fits as well",
         [](size_t i, const std::vector<double>&, double& l, double& r) {
             l = std::sin(2 * pi * 1000.0 * i / 44100.0);
             // 0.3 ms is 13.23 frames, and the tone repeats every 44.1 frames. Lags of -0.7 ms and
             // 1.3 ms therefore fit as well as the true one, and no single delay may be named.
             r = std::sin(2 * pi * 1000.0 * (i - 13.23) / 44100.0);
         },
         true},
        {"a delay beyond 5 ms",
         [](size_t i, const std::vector<double>& s, double& l, double& r) {
             l = s[i];
             // 300 frames are 6.8 ms, beyond the 220.5 frames that 5 ms allows.
             r = s[i - 300];
         },
         true},
        {"the right delayed but mostly other noise: r below 0.5",
         [&other](size_t i, const std::vector<double>& s, double& l, double& r) {
             l = s[i];
             // The source has amplitude 0.5, so its share here is 0.2 against 0.5 of other noise.
             // The correlation at the true lag is about 0.2 / sqrt(0.04 + 0.25) = 0.37.
             r = 0.4 * s[i - 44] + 0.5 * other.next();
         },
         true},
        {"the right silent",
         [](size_t i, const std::vector<double>& s, double& l, double& r) { l = s[i], r = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto windows = measure(44100, 0.5, c.pair);
        ASSERT_EQ(windows.size(), 5u);
        for (const DelayWindow& w : windows) {
            // Having a correlation and finding a delay are separate answers: only the silent
            // channel lacks the first, while all the cases lack the second.
            EXPECT_EQ(w.estimate.hasCorrelation, c.hasCorrelation);
            EXPECT_FALSE(w.estimate.found);
            EXPECT_EQ(delayText(w.estimate), "");
        }
    }
}

TEST(ChannelDelay, ASpanAddsItsWindowsCurves) {
    // Other noise on each channel: r about 0.74 at the lag, in every window and over the span.
    Noise other{5};
    const auto windows =
        measure(48000, 1.0, [&other](size_t i, const std::vector<double>& s, double& l, double& r) {
            // Each channel draws its own noise values. The shared part has power in proportion to
            // 0.25 and the added noise 0.09, so the correlation at the lag is 0.25 / 0.34 = 0.735.
            l = s[i] + 0.3 * other.next();
            r = s[i - 48] + 0.3 * other.next();
        });
    ASSERT_EQ(windows.size(), 10u);
    DelayCurve span;
    for (const DelayWindow& w : windows)
        span.add(w.curve);
    // The frames add up to the full second, so the windows neither overlap nor leave gaps.
    EXPECT_EQ(span.frames, 48000);
    // The curves are added first and the estimate is made once from the total; it is not an
    // average of the windows' estimates. The rate is needed to turn the lag into milliseconds.
    const DelayEstimate e = estimateDelay(span, 48000);
    ASSERT_TRUE(e.found);
    EXPECT_NEAR(e.bestCorrelation, 0.735, 0.03);
    for (const DelayWindow& w : windows)
        EXPECT_NEAR(w.estimate.bestCorrelation, e.bestCorrelation, 0.05);
    EXPECT_NEAR(e.milliseconds, 1.0, 0.01);
    EXPECT_EQ(delayText(e), "right 1.00 ms late");
}

TEST(ChannelDelay, WindowsAreTheReportsAndTheLastIsPartial) {
    // The signal has 3858 frames, so block 1 hands them over singly, while 4410 and 100000 each
    // pass everything in one call that must be cut into several windows.
    for (size_t block : {1u, 4410u, 100000u}) {
        SCOPED_TRACE(block);
        const auto windows = measure(
            11025, 0.35,
            [](size_t i, const std::vector<double>& s, double& l, double& r) {
                l = s[i];
                r = s[i - 11];
            },
            block);
        ASSERT_EQ(windows.size(), 4u);
        for (size_t k = 0; k < windows.size(); ++k) {
            EXPECT_EQ(windows[k].index, static_cast<int64_t>(k));
            // A window is 1102.5 frames at this rate. Each start is rounded down from its exact
            // place, giving 0, 1102, 2205 and 3307, so the half frames do not build up into drift.
            EXPECT_EQ(windows[k].startFrame, static_cast<int64_t>(std::floor(k * 11025 / 10.0)));
            EXPECT_TRUE(windows[k].estimate.found);
            EXPECT_NEAR(windows[k].estimate.bestLagFrames, 11, 0.05);
        }
        // The last window holds what is left: 3858 - 3307 = 551 frames.
        EXPECT_EQ(windows.back().curve.frames, static_cast<int64_t>(0.35 * 11025) - 3307);
    }
}

TEST(ChannelDelay, NonFiniteSamplesCountAsSilence) {
    const double inf = HUGE_VAL;
    const auto windows = measure(44100, 0.2, [inf](size_t, const std::vector<double>&, double& l, double& r) {
        l = inf;
        r = std::nan("");
    });
    ASSERT_EQ(windows.size(), 2u);
    // Samples counted as silence carry no energy, hence no correlation; an infinity or NaN let
    // into the sums would spoil them instead.
    EXPECT_FALSE(windows[0].estimate.hasCorrelation);
}

// Feeds ready-made channels in blocks of 4096. The loop goes by the left channel's length, so the
// right must be at least as long.
std::vector<DelayWindow> measurePair(double rate, const std::vector<double>& left,
                                     const std::vector<double>& right) {
    ChannelDelay delay(rate);
    std::vector<DelayWindow> done;
    for (size_t at = 0; at < left.size(); at += 4096) {
        const size_t n = std::min<size_t>(4096, left.size() - at);
        delay.feed(left.data() + at, right.data() + at, n, done);
    }
    delay.finish(done);
    return done;
}

TEST(ChannelDelay, NamesRealDelaysOfMusicAndNoiseToAHundredthOfAMillisecond) {
    using namespace reportsignals;
    for (double rate : {44100.0, 48000.0})
        for (int kind = 0; kind < 2; ++kind)
            for (double ms : {0.1, -0.1, 0.25, 1.0, -2.3, 4.0, -4.9}) {
                SCOPED_TRACE(testing::Message()
                             << rate << " Hz, " << (kind ? "noise" : "music") << ", " << ms << " ms");
                // The margin keeps the delayed copy inside the source: the largest shift, 4.9 ms
                // at 48000 Hz, is 235.2 frames, well within 400.
                const size_t n = static_cast<size_t>(rate), margin = 400;
                const std::vector<double> source =
                    kind ? whiteNoise(n + 2 * margin, 11) : musicLike(rate, n + 2 * margin, 3);
                const std::vector<double> left(source.begin() + margin, source.begin() + margin + n);
                // The delay is handed over in frames and need not be whole: 0.1 ms at 44100 Hz is
                // 4.41 frames. A negative one makes the left channel late.
                const std::vector<DelayWindow> windows =
                    measurePair(rate, left, delayed(source, margin, n, ms * rate / 1000));
                ASSERT_EQ(windows.size(), 10u);
                int named = 0;
                DelayCurve span;
                for (const DelayWindow& w : windows) {
                    span.add(w.curve);
                    // One window in ten may go unnamed, but any that is named must be right. Its
                    // curve has already been added, so the span covers the whole second either
                    // way.
                    if (!w.estimate.found) continue;
                    ++named;
                    EXPECT_NEAR(w.estimate.milliseconds, ms, 0.01) << w.index;
                    EXPECT_TRUE(w.estimate.bandsChecked);
                    // The agreement of the weakest band is what tells a true delay from a filter:
                    // a delay shifts all the bands by the same time.
                    EXPECT_GE(w.estimate.weakestBandAgreement, 0.6) << w.index;
                }
                EXPECT_GE(named, 9);
                const DelayEstimate whole = estimateDelay(span, rate);
                ASSERT_TRUE(whole.found);
                EXPECT_NEAR(whole.milliseconds, ms, 0.01);
            }
}

TEST(ChannelDelay, NamesNoDelayWhereOneChannelIsFilteredNotDelayed) {
    using namespace reportsignals;
    struct Case {
        const char* what;
        int source; // 0 music, 1 bass-heavy, 2 noise
        // A plain function pointer, which the lambdas below can fill because they capture nothing.
        // Their second parameter, r, is the sample rate and not the right channel.
        std::vector<double> (*right)(const std::vector<double>& left, double rate);
        bool peaks; // the lag rule alone names a delay in some windows at 44.1 kHz
    };
    const std::vector<Case> cases = {
        {"the bass inverted below 200 Hz, the rest intact", 1,
         [](const std::vector<double>& l, double r) {
             std::vector<double> out = highPassed(l, 200, r), low = lowPassed(l, 200, r);
             // High part minus low part: the content above 200 Hz keeps its sign and the content
             // below it is turned over.
             for (size_t i = 0; i < out.size(); ++i)
                 out[i] -= low[i];
             return out;
         },
         true},
        {"music with its bass inverted", 0,
         [](const std::vector<double>& l, double r) {
             std::vector<double> out = highPassed(l, 200, r), low = lowPassed(l, 200, r);
             for (size_t i = 0; i < out.size(); ++i)
                 out[i] -= low[i];
             return out;
         },
         false},
        {"a copy low-passed at 200 Hz", 0,
         [](const std::vector<double>& l, double r) { return lowPassed(l, 200, r); }, true},
        {"a copy low-passed at 500 Hz", 0,
         [](const std::vector<double>& l, double r) { return lowPassed(l, 500, r); }, true},
        {"a copy low-passed at 1 kHz", 0,
         [](const std::vector<double>& l, double r) { return lowPassed(l, 1000, r); }, true},
        {"a bass-heavy copy low-passed at 200 Hz", 1,
         [](const std::vector<double>& l, double r) { return lowPassed(l, 200, r); }, true},
        {"all-pass, first order at 300 Hz", 0,
         [](const std::vector<double>& l, double r) { return allPassFirst(l, 300, r); }, true},
        {"all-pass, first order at 1 kHz", 0,
         [](const std::vector<double>& l, double r) { return allPassFirst(l, 1000, r); }, true},
        {"all-pass, first order at 3 kHz", 0,
         [](const std::vector<double>& l, double r) { return allPassFirst(l, 3000, r); }, true},
        {"all-pass, second order at 1 kHz", 0,
         [](const std::vector<double>& l, double r) { return allPassSecond(l, 1000, r); }, true},
        {"noise through an all-pass at 3 kHz", 2,
         [](const std::vector<double>& l, double r) { return allPassFirst(l, 3000, r); }, true},
        {"a bass-heavy mix through an all-pass at 300 Hz", 1,
         [](const std::vector<double>& l, double r) { return allPassSecond(l, 300, r); }, true},
        {"the crossover's sum: an all-pass at 200 Hz", 1,
         [](const std::vector<double>& l, double r) {
             std::vector<double> out = highPassed(l, 200, r), low = lowPassed(l, 200, r);
             // Added rather than subtracted, the two parts keep the level and change only the
             // phase around 200 Hz.
             for (size_t i = 0; i < out.size(); ++i)
                 out[i] += low[i];
             return out;
         },
         true},
    };
    for (double rate : {44100.0, 48000.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << rate << " Hz");
            const size_t n = static_cast<size_t>(3 * rate);
            const std::vector<double> left = c.source == 0   ? musicLike(rate, n, 3)
                                             : c.source == 1 ? bassHeavy(rate, n)
                                                             : whiteNoise(n, 11);
            const std::vector<DelayWindow> windows = measurePair(rate, left, c.right(left, rate));
            ASSERT_EQ(windows.size(), 30u);
            int peaks = 0;
            for (const DelayWindow& w : windows) {
                // bandsChecked adds 1 for a window whose estimate got as far as comparing the
                // bands, so the total shows how often a lag peak alone looked convincing.
                peaks += w.estimate.bandsChecked;
                EXPECT_FALSE(w.estimate.found) << w.index << ": " << delayText(w.estimate)
                                               << ", weakest band " << w.estimate.weakestBandAgreement;
            }
            // Without this a case could pass merely because no peak arose. It is required only at
            // 44100 Hz and only where the case says so; the ban on naming a delay holds at both
            // rates.
            if (c.peaks && rate == 44100) {
                EXPECT_GT(peaks, 0) << "the lag alone would name one";
            }
        }
}

} // namespace
