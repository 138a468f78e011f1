// The three bands' correlation on tones placed in each band with known phase, the crossovers'
// levels at their edges, and windows at the report's times.
#include "scopehost/report/BandCorrelation.h"
#include "graph/math/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace {

const double rate = 44100;

// Response of two cascaded sections at a frequency.
std::complex<double> lr4(const BiquadCoefficients& c, double hz) {
    const std::complex<double> z = std::polar(1.0, -2 * pi * hz / rate);
    const std::complex<double> h = (c.b0 + c.b1 * z + c.b2 * z * z) / (1.0 + c.a1 * z + c.a2 * z * z);
    return h * h;
}

double lr4Gain(const BiquadCoefficients& c, double hz) {
    return std::abs(lr4(c, hz));
}

TEST(BandCorrelation, CrossoversAreLinkwitzRileyAtTheirEdges) {
    for (double edge : {bandLowEdgeHz, bandHighEdgeHz}) {
        SCOPED_TRACE(edge);
        const BiquadCoefficients lp = butterworthLowPass(edge, rate), hp = butterworthHighPass(edge, rate);
        // -6 dB each at the edge, and the two sum flat in level (in phase with each other).
        EXPECT_NEAR(20 * std::log10(lr4Gain(lp, edge)), -6.02, 0.01);
        EXPECT_NEAR(20 * std::log10(lr4Gain(hp, edge)), -6.02, 0.01);
        EXPECT_NEAR(lr4Gain(lp, edge / 4), 1.0, 0.01);
        // 24 dB an octave: some -48 dB two octaves away (more towards Nyquist's zero).
        EXPECT_LT(20 * std::log10(lr4Gain(lp, edge * 4)), -46);
        EXPECT_LT(20 * std::log10(lr4Gain(hp, edge / 4)), -46);
        for (double hz : {edge / 3, edge, edge * 3})
            EXPECT_NEAR(std::abs(lr4(lp, hz) + lr4(hp, hz)), 1.0, 1e-9);
    }
}

// Left: a tone in each band; right: the same tones with each band's own sign.
std::vector<BandWindow> run(const std::array<double, 3>& signs, double sampleRate = rate,
                            double seconds = 1.0, size_t block = 1000) {
    const double hz[3] = {60, 1000, 12000};
    const size_t n = static_cast<size_t>(seconds * sampleRate);
    std::vector<double> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        left[i] = right[i] = 0;
        for (int b = 0; b < 3; ++b) {
            if (hz[b] >= 0.45 * sampleRate) continue;
            const double v = 0.2 * std::sin(2 * pi * hz[b] * static_cast<double>(i) / sampleRate);
            left[i] += v;
            right[i] += signs[b] * v;
        }
    }
    BandCorrelation bands(sampleRate);
    std::vector<BandWindow> done;
    for (size_t at = 0; at < n; at += block)
        bands.feed(left.data() + at, right.data() + at, std::min(block, n - at), done);
    bands.finish(done);
    return done;
}

TEST(BandCorrelation, EachBandCorrelatesOnItsOwn) {
    struct Case {
        const char* what;
        std::array<double, 3> signs;
    };
    const std::vector<Case> cases = {
        {"all in phase", {1, 1, 1}},
        {"the bass inverted", {-1, 1, 1}},
        {"the highs inverted", {1, 1, -1}},
        {"the mids inverted", {1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto windows = run(c.signs);
        ASSERT_EQ(windows.size(), 10u);
        // After the filters settle (the low band's tail lasts some tens of ms).
        for (size_t k = 2; k < windows.size(); ++k)
            for (int b = 0; b < bandCount; ++b) {
                SCOPED_TRACE(bandName(b));
                ASSERT_TRUE(windows[k].hasCorrelation[b]);
                EXPECT_NEAR(windows[k].correlation[b], c.signs[b], 0.01);
            }
    }
}

TEST(BandCorrelation, ASpanCorrelatesFromItsAddedSums) {
    const auto windows = run({-1, 1, 1});
    PhaseSums low;
    for (size_t k = 2; k < windows.size(); ++k)
        addSums(low, windows[k].sums[bandLow]);
    const PhaseMeasures m = measurePhase(low);
    ASSERT_TRUE(m.hasCorrelation);
    EXPECT_NEAR(m.correlation, -1.0, 0.01);
}

TEST(BandCorrelation, ALowRateHasNoHighBandAndWindowsFollowTheReportsCut) {
    // 11025 Hz: 5 kHz lies above 0.45 of the rate; the mid band holds all above 200 Hz.
    EXPECT_FALSE(bandAvailable(bandHigh, 11025));
    EXPECT_TRUE(bandAvailable(bandMid, 11025));
    const auto windows = run({1, -1, 1}, 11025, 0.55, 777);
    ASSERT_EQ(windows.size(), 6u);
    for (size_t k = 0; k < windows.size(); ++k) {
        EXPECT_EQ(windows[k].startFrame, static_cast<int64_t>(std::floor(k * 11025 / 10.0)));
        EXPECT_FALSE(windows[k].hasCorrelation[bandHigh]);
    }
    EXPECT_EQ(windows.back().sums[bandLow].frames, static_cast<int64_t>(0.55 * 11025) - 5512);
    EXPECT_NEAR(windows[3].correlation[bandMid], -1.0, 0.01);
    EXPECT_NEAR(windows[3].correlation[bandLow], 1.0, 0.01);
}

TEST(BandCorrelation, SilenceHasNoCorrelation) {
    const auto windows = run({0, 0, 0}); // right silent: correlation 0 where the left sounds
    ASSERT_EQ(windows.size(), 10u);
    EXPECT_TRUE(windows[5].hasCorrelation[bandLow]);
    EXPECT_EQ(windows[5].correlation[bandLow], 0.0);
    BandCorrelation bands(rate);
    std::vector<double> zeros(4410, 0.0);
    std::vector<BandWindow> done;
    bands.feed(zeros.data(), zeros.data(), zeros.size(), done);
    ASSERT_EQ(done.size(), 1u);
    for (int b = 0; b < bandCount; ++b)
        EXPECT_FALSE(done[0].hasCorrelation[b]);
}

} // namespace
