// The K-weighting of our own against libebur128, the reference: the momentary loudness of every
// window and the integrated loudness of the pair and of its fold, within 0.01 LU, at the rates a
// master comes in, on noise, a wide mix with a partly inverted stretch and a quiet fade.
#include "scopehost/report/KWeighting.h"
#include "scopehost/report/MonoLoudness.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Runs synthetic stereo through MonoLoudness and through two libebur128 meters and demands the
// same loudness within 0.01 LU, window by window and for the whole signal. Each Signal gives the
// samples as functions of time, the right channel also seeing the left's sample so that it can be
// derived from it. Both draw on one noise generator, left first, so the order of the calls is part
// of the signal. A second test feeds KWeightingPair directly and checks that its state dies away
// to exact zero in silence.
struct Signal {
    const char* what;
    double (*left)(double t, std::mt19937& noise);
    double (*right)(double t, double left, std::mt19937& noise);
};

// The distribution is made anew at each call; what moves the noise on is the generator, passed by
// reference.
double uniform(std::mt19937& noise) {
    return std::uniform_real_distribution<double>(-1.0, 1.0)(noise);
}

const Signal signals[] = {
    {"noise on both, independent", [](double, std::mt19937& n) { return 0.3 * uniform(n); },
     [](double, double, std::mt19937& n) { return 0.3 * uniform(n); }},
    {"a chord, its right inverted from 2 s to 4 s",
     [](double t, std::mt19937&) {
         // The tones sit in different parts of the K-weighting curve: 220 Hz where it is nearly
         // flat, 3300 Hz where its high shelf lifts.
         return 0.4 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 3300 * t);
     },
     [](double t, double l, std::mt19937&) { return t >= 2 && t < 4 ? -0.7 * l : l; }},
    {"a fade from -10 to -60 dBFS",
     [](double t, std::mt19937& n) { return std::pow(10.0, (-10 - 10 * t) / 20) * uniform(n); },
     [](double, double l, std::mt19937& n) { return 0.5 * l + 0.02 * std::pow(10.0, -3) * uniform(n); }},
};

TEST(KWeighting, MatchesLibebur128WithinAHundredthOfALu) {
    for (const double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
        for (const Signal& s : signals) {
            SCOPED_TRACE(std::string(s.what) + " at " + std::to_string(static_cast<int>(rate)) + " Hz");
            // Seeded afresh for each rate and signal, so a failing case repeats by itself,
            // whatever ran before it.
            std::mt19937 noise(7);
            const int64_t frames = static_cast<int64_t>(5 * rate);
            std::vector<double> left(static_cast<size_t>(frames)), right(left.size()), mono(left.size());
            for (size_t i = 0; i < left.size(); ++i) {
                const double t = static_cast<double>(i) / rate;
                left[i] = s.left(t, noise);
                right[i] = s.right(t, left[i], noise);
                mono[i] = (left[i] + right[i]) / 2;
            }
            MonoLoudness meter(rate);
            std::vector<LoudnessWindow> windows;
            meter.feed(left.data(), right.data(), left.size(), windows);
            meter.finish(windows);

            // The reference: the pair, and the fold as dual mono, each a meter of its own.
            ebur128_state* pair = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_I);
            ebur128_state* fold = ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I);
            ASSERT_TRUE(pair && fold);
            // Dual mono counts the one channel twice, 3.01 LU more, as a fold played on both
            // speakers is heard. It is set before any frames go in, so that the gating blocks are
            // weighted with it from the start.
            ebur128_set_channel(fold, 0, EBUR128_DUAL_MONO);
            std::vector<double> interleaved(2 * left.size());
            for (size_t i = 0; i < left.size(); ++i) {
                interleaved[2 * i] = left[i];
                interleaved[2 * i + 1] = right[i];
            }
            // Window by window, so that each momentary loudness is read where the window ends.
            size_t at = 0;
            // Counts the comparisons made, since the loop skips windows and could otherwise pass
            // without comparing any.
            int compared = 0;
            for (const LoudnessWindow& w : windows) {
                const size_t n = static_cast<size_t>(w.frames);
                // Offsets count frames: the interleaved pair holds two samples for each, hence 2 *
                // at, the fold one.
                ebur128_add_frames_double(pair, interleaved.data() + 2 * at, n);
                ebur128_add_frames_double(fold, mono.data() + at, n);
                at += n;
                double m = 0, mf = 0;
                // Momentary loudness spans 400 ms, so the first four windows of 100 ms are left
                // out, as is what lies below -70 LUFS. The skip comes after the frames are added,
                // so the references miss no audio, and m is looked at only once both readings
                // succeeded.
                if (w.index < 4 || ebur128_loudness_momentary(pair, &m) != EBUR128_SUCCESS ||
                    ebur128_loudness_momentary(fold, &mf) != EBUR128_SUCCESS || m < -70)
                    continue;
                EXPECT_NEAR(w.momentaryLufs, m, 0.01) << "window " << w.index;
                EXPECT_NEAR(w.momentaryFoldLufs, mf, 0.01) << "window " << w.index;
                ++compared;
            }
            // Five seconds make 50 windows, of which at most 46 can be compared.
            EXPECT_GT(compared, 20);
            double whole = 0, wholeFold = 0;
            ebur128_loudness_global(pair, &whole);
            ebur128_loudness_global(fold, &wholeFold);
            const IntegratedLoudness ours = meter.whole();
            EXPECT_NEAR(ours.lufs, whole, 0.01);
            EXPECT_NEAR(ours.foldLufs, wholeFold, 0.01);
            ebur128_destroy(&pair);
            ebur128_destroy(&fold);
        }
    }
}

TEST(KWeighting, SilenceAfterSoundDecaysToZeroNotToDenormals) {
    KWeightingPair filter(44100);
    // A constant 0.5 for 0.1 s: the weighting's high-pass blocks steady DC, but the jump at its
    // start gets through and leaves energy in the filter.
    std::vector<double> sound(4410, 0.5), silence(44100, 0.0);
    double mid = 0, side = 0;
    filter.run(sound.data(), sound.data(), sound.size(), mid, side);
    EXPECT_GT(mid, 0);
    for (int second = 0; second < 60; ++second) {
        double m = 0, s = 0;
        filter.run(silence.data(), silence.data(), silence.size(), m, s);
        EXPECT_TRUE(std::isfinite(m) && std::isfinite(s));
    }
    double m = 0, s = 0;
    // Compared with exactly 0.0 and no tolerance: a decaying filter left to itself would linger in
    // denormals, tiny values that are not zero and slow to compute with.
    filter.run(silence.data(), silence.data(), silence.size(), m, s);
    EXPECT_EQ(m, 0.0) << "a minute of silence leaves the filter at rest";
    EXPECT_EQ(s, 0.0);
}

} // namespace
