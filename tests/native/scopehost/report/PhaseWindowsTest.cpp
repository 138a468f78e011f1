// The report's per-window measures on synthetic windows, and the cutting of a stream into
// windows at exact times whatever the block sizes.
#include "scopehost/report/PhaseWindows.h"
#include "graph/math/Angles.h"
#include "scopehost/report/PhaseReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// A tenth of a second at 44.1 kHz. It holds exactly 50 periods of the 500 Hz default in sine(),
// and a change to either number must keep whole periods or the window gains a DC offset.
const int frames = 4410; // one window at 44.1 kHz
const double nan = std::numeric_limits<double>::quiet_NaN();

// 500 Hz: whole periods in a window, so a window's mean is 0.
double sine(int i, double hz = 500.0) {
    // The phase follows from i alone, so two channels sampled at the same i are exactly in phase.
    // At 500 Hz the samples come so close to the crest that the peak reads within 0.0001 dB of the
    // true amplitude, well inside the tables' tolerance of 1e-3.
    return std::sin(2 * pi * hz * i / 44100.0);
}

// Uniform noise in -1..1 from a seed, so the two channels can be independent.
struct Noise {
    uint32_t state;
    double next() {
        // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same sequence on
        // each platform.
        state = state * 1664525u + 1013904223u;
        // The shift drops the low bits, which repeat soonest in this kind of generator. The
        // remaining 24 bits scale to 0 up to just under 2, then shift down to -1 up to just under
        // 1.
        return (state >> 8) * (2.0 / 16777216.0) - 1.0;
    }
};

// One synthetic window and what measurePhase should make of it. Since sample may carry state, as
// the noise does, it has to be called once per frame in ascending order.
struct WindowCase {
    const char* what;
    std::function<void(int, double&, double&)> sample;
    double correlation; // nan: none
    // Positive means the left is louder: 0.8 against 0.2 gives 20 * log10(4), about 12 dB.
    double balanceDb;   // nan: no levels (then width and mono loss are none too)
    double width;
    // The expected values follow the level of L + R against the sum of the two levels. Equal
    // independent noises give sqrt(2) / 2, or -3.01 dB, and a silent side gives 1, or 0 dB.
    double monoLossDb;
    double peakLeftDbfs, peakRightDbfs;
    double tolerance = 1e-3;
};

// The generators are held by shared_ptr because the cases are copied into the vector and outlive
// this call. The copies of a lambda then go on using the same generator, and each call of this
// function starts again from the same seeds.
std::vector<WindowCase> windowCases() {
    auto noiseL = std::make_shared<Noise>(Noise{1}), noiseR = std::make_shared<Noise>(Noise{987654321});
    const double half = 20 * std::log10(0.5);
    return {
        {"mono: a centre source",
         [](int i, double& l, double& r) { l = r = static_cast<float>(0.5 * sine(i)); }, 1, 0, 0, 0, half,
         half},
        {"out of phase: the right inverted",
         [](int i, double& l, double& r) {
             l = static_cast<float>(0.5 * sine(i));
             // An exact negation makes L + R exactly 0 in each frame, so the ratios have no finite
             // value and the limits are expected instead.
             r = -l;
         },
         -1, 0, phaseWidthLimit, -phaseDbLimit, half, half},
        {"out of phase at unequal levels",
         [](int i, double& l, double& r) {
             l = static_cast<float>(0.5 * sine(i));
             // With levels 0.5 and 0.25 in opposition, the difference is 0.75 and the sum 0.25.
             // That gives a width of 3 and a mono loss of 20 * log10(1 / 3), about -9.5 dB.
             r = -0.5f * l;
         },
         -1, 20 * std::log10(2.0), 3.0, 20 * std::log10(1.0 / 3.0), half, 2 * half},
        {"independent noise on each side",
         [noiseL, noiseR](int, double& l, double& r) {
             l = static_cast<float>(noiseL->next());
             r = static_cast<float>(noiseR->next());
         },
         0, 0, 1, -3.01, 0, 0, 0.2},
        {"a pan towards the left",
         [](int i, double& l, double& r) {
             l = static_cast<float>(0.8 * sine(i));
             r = static_cast<float>(0.2 * sine(i));
         },
         1, 20 * std::log10(4.0), 0.6, 0, 20 * std::log10(0.8), 20 * std::log10(0.2)},
        {"one side silent: nothing to correlate, nothing cancels",
         [](int i, double& l, double& r) {
             l = static_cast<float>(0.5 * sine(i));
             r = 0;
         },
         0, phaseDbLimit, 1, 0, half, -phaseDbLimit},
        // DC is inaudible: alone it is silence, and under sound it neither cancels nor widens.
        {"DC on both sides is silence", [](int, double& l, double& r) { l = r = 0.5f; }, nan, nan, 0, 0, half,
         half},
        {"opposite DC offsets are silence, not cancellation",
         [](int, double& l, double& r) {
             // The peak is still that of the raw samples, offset included: 0.01 reads as -40 dBFS
             // although the window has no levels.
             l = 0.01f;
             r = -0.01f;
         },
         nan, nan, 0, 0, -40, -40},
        {"opposite DC offsets under a mono source change none of its measures",
         [](int i, double& l, double& r) {
             // If the offsets were left in, the mean product would be -0.09 + 0.02 and the
             // correlation about -0.64 instead of 1. The peaks do include them: 0.3 + 0.2 gives
             // 0.5 on each side.
             l = static_cast<float>(0.3 + 0.2 * sine(i));
             r = static_cast<float>(-0.3 + 0.2 * sine(i));
         },
         1, 0, 0, 0, 20 * std::log10(0.5), 20 * std::log10(0.5)},
        {"silence", [](int, double& l, double& r) { l = r = 0; }, nan, nan, 0, 0, -phaseDbLimit,
         -phaseDbLimit},
        {"silence below 16-bit dither", [](int i, double& l, double& r) { l = r = (i % 2 ? 1e-6f : -1e-6f); },
         nan, nan, 0, 0, -phaseDbLimit, -phaseDbLimit, 1e-3},
        {"NaN and infinities count as zeros",
         [](int i, double& l, double& r) {
             l = r = static_cast<float>(0.5 * sine(i));
             // Different frames are spoiled in each channel, so zeroing them lowers the
             // correlation from 1 to about 0.85, which is why the test asks for more than 0.8
             // only.
             if (i % 7 == 0) l = std::numeric_limits<float>::quiet_NaN();
             if (i % 11 == 0) r = std::numeric_limits<float>::infinity();
             if (i % 13 == 0) l = -std::numeric_limits<float>::infinity();
         },
         nan, nan, nan, nan, half, half},
    };
}

// A NaN in want skips the check. The tolerance is absolute up to a magnitude of 1 and relative
// beyond it: 1e-3 allows 0.04 around -40.
void expectNear(double want, double got, double tolerance, const std::string& what) {
    if (std::isnan(want)) return;
    EXPECT_NEAR(want, got, tolerance * std::max(1.0, std::fabs(want))) << what;
}

TEST(PhaseMeasures, SyntheticWindows) {
    for (const WindowCase& c : windowCases()) {
        std::vector<double> left(frames), right(frames);
        for (int i = 0; i < frames; ++i)
            c.sample(i, left[i], right[i]);
        PhaseSums sums;
        addFrames(sums, left.data(), right.data(), frames);
        const PhaseMeasures m = measurePhase(sums);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sums.frames, frames);
        // The name's prefix selects this branch. Under another name the case would fall through to
        // the general checks, where its NaN columns would mean that no correlation or levels are
        // expected.
        if (std::string(c.what).find("NaN") == 0) {
            // Must match the same window with those samples zeroed, as the decoder zeroes them.
            for (int i = 0; i < frames; ++i) {
                if (!std::isfinite(left[i])) left[i] = 0;
                if (!std::isfinite(right[i])) right[i] = 0;
            }
            PhaseSums zeroed;
            addFrames(zeroed, left.data(), right.data(), frames);
            const PhaseMeasures z = measurePhase(zeroed);
            EXPECT_TRUE(m.hasCorrelation && m.hasLevels);
            // Exact equality is intended: both sums should see identical values in the same order,
            // so not even rounding may differ.
            EXPECT_EQ(m.correlation, z.correlation);
            EXPECT_EQ(m.balanceDb, z.balanceDb);
            EXPECT_EQ(m.width, z.width);
            EXPECT_EQ(m.monoLossDb, z.monoLossDb);
            EXPECT_GT(m.correlation, 0.8);
            EXPECT_TRUE(std::isfinite(m.peakLeftDbfs) && std::isfinite(m.peakRightDbfs));
            continue;
        }
        EXPECT_EQ(m.hasCorrelation, !std::isnan(c.correlation));
        expectNear(c.correlation, m.correlation, c.tolerance / 4, "correlation");
        EXPECT_EQ(m.hasLevels, !std::isnan(c.balanceDb));
        // Without levels the width and mono loss columns are not compared, so the zeros in the
        // silent rows are only fillers.
        if (m.hasLevels) {
            expectNear(c.balanceDb, m.balanceDb, c.tolerance, "balance");
            expectNear(c.width, m.width, c.tolerance, "width");
            expectNear(c.monoLossDb, m.monoLossDb, c.tolerance, "mono loss");
            // Stricter than the check above, which would let a loss of 0 come out as +0.001.
            EXPECT_LE(m.monoLossDb, 0.0);
        }
        expectNear(c.peakLeftDbfs, m.peakLeftDbfs, c.tolerance, "left peak");
        expectNear(c.peakRightDbfs, m.peakRightDbfs, c.tolerance, "right peak");
    }
}

TEST(PhaseMeasures, EmptySumsHaveNoMeasures) {
    const PhaseMeasures m = measurePhase(PhaseSums());
    EXPECT_FALSE(m.hasCorrelation);
    EXPECT_FALSE(m.hasLevels);
    EXPECT_EQ(m.peakLeftDbfs, -phaseDbLimit);
}

TEST(PhaseMeasures, SumsOfPartsEqualSumsOfTheWhole) {
    std::vector<double> left(1000), right(1000);
    for (int i = 0; i < 1000; ++i) {
        // Two frequencies keep the correlation away from a trivial 1, and neither fits whole
        // periods into 1000 frames, so the parts have different means to pool.
        left[i] = static_cast<float>(sine(i, 100));
        right[i] = static_cast<float>(sine(i, 130) * 0.5);
    }
    PhaseSums whole, a, b;
    addFrames(whole, left.data(), right.data(), 1000);
    addFrames(a, left.data(), right.data(), 300);
    addFrames(b, left.data() + 300, right.data() + 300, 700);
    addSums(a, b);
    EXPECT_EQ(a.frames, whole.frames);
    // Adding in two parts may round differently, hence a tolerance here, while a peak is a maximum
    // and must match exactly.
    EXPECT_NEAR(a.sumLR, whole.sumLR, 1e-9);
    EXPECT_EQ(a.peakL, whole.peakL);
    EXPECT_NEAR(measurePhase(a).correlation, measurePhase(whole).correlation, 1e-12);
}

struct WindowingCase {
    const char* what;
    double rate;
    int64_t frames;
    size_t block;
    // May list fewer windows than the case produces; only those listed are compared.
    std::vector<int64_t> firstSizes; // frames of the first windows
    size_t windows;
    int64_t lastSize;
};

// Window k should start at frame floor(k * rate / 10). At 11025 Hz that is 0, 1102, 2205, 3307 and
// so on, hence sizes of 1102 and 1103 in turn. At 5 Hz every other window would hold no frame and
// must not be emitted.
TEST(PhaseWindowing, WindowsAtExactTimes) {
    const std::vector<WindowingCase> cases = {
        {"44.1 kHz in blocks that straddle windows", 44100, 44100 + 1000, 1000, {4410, 4410}, 11, 1000},
        {"44.1 kHz a frame at a time", 44100, 9000, 1, {4410, 4410}, 3, 180},
        {"11025 Hz alternates 1102 and 1103 frames", 11025, 11025, 4096, {1102, 1103, 1102, 1103}, 10, 1103},
        {"48 kHz ends on a window boundary", 48000, 48000, 65536, {4800}, 10, 4800},
        {"a rate below 10 Hz skips empty windows", 5, 10, 3, {1, 1}, 10, 1},
    };
    for (const WindowingCase& c : cases) {
        SCOPED_TRACE(c.what);
        PhaseWindowing windowing(c.rate);
        std::vector<double> left(c.block, 0.25f), right(c.block, -0.25f);
        std::vector<PhaseWindow> done;
        for (int64_t fed = 0; fed < c.frames;) {
            // The last block is cut to what remains: 45100 frames in blocks of 1000 end with one
            // of 100. At 48 kHz a single feed carries all ten windows.
            const size_t n =
                static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(c.block), c.frames - fed));
            // Windows completed by each call must be appended to done, because the checks below
            // read the whole stream from it.
            windowing.feed(left.data(), right.data(), n, done);
            fed += static_cast<int64_t>(n);
        }
        // Hands over the partial last window, such as the 1000 frames left after ten full ones.
        // When the stream ends on a boundary it must not add an empty window.
        windowing.finish(done);
        ASSERT_EQ(done.size(), c.windows);
        int64_t total = 0;
        for (size_t i = 0; i < done.size(); ++i) {
            total += done[i].sums.frames;
            // From its first frame: at 11025 Hz the second window starts at 1102 / 11025 s.
            EXPECT_EQ(done[i].startFrame,
                      static_cast<int64_t>(std::floor(static_cast<double>(done[i].index) * c.rate / 10)));
            EXPECT_EQ(done[i].startSeconds, static_cast<double>(done[i].startFrame) / c.rate);
            // Half a frame suffices because these rates give a whole or half number of frames per
            // window; another rate could start nearly a full frame early.
            EXPECT_NEAR(done[i].startSeconds, done[i].index * 0.1, 0.5 / c.rate + 1e-12);
            if (i < c.firstSizes.size()) {
                EXPECT_EQ(done[i].sums.frames, c.firstSizes[i]) << "window " << i;
            }
        }
        EXPECT_EQ(total, c.frames);
        EXPECT_EQ(done.back().sums.frames, c.lastSize);
        EXPECT_NEAR(done.back().seconds, c.lastSize / c.rate, 1e-12);
    }
}

} // namespace

namespace {

// Near-silence as real files hold it: each window's level decides, both channels together and
// without their DC, and the gate keeps what is quieter out of the headline figures.
struct GateCase {
    const char* what;
    double left, right;     // RMS of each channel's sound (a sine, or noise where noisy)
    double dcLeft, dcRight; // offsets on top
    bool noisy;             // independent noise instead of one sine on both
    // Differs from being gated: a window with silence and audible both false has measures but lies
    // below the gate.
    bool silence;           // no measures at all
    bool audible;           // at or above the default gate of -70 dBFS
};

TEST(PhaseGate, DitherFadesOneQuietChannelAndDc) {
    // Dividing by 2.45 gives an RMS of about -98 dBFS, just above the level near -100 where a
    // window loses its measures.
    const double lsb = 1.0 / 32768;
    const GateCase cases[] = {
        {"16-bit dither: sound, but far below the gate", lsb / 2.45, lsb / 2.45, 0, 0, true, false, false},
        {"a fade's tail at -80 dBFS", 1e-4, 1e-4, 0, 0, false, false, false},
        {"a fade at -60 dBFS", 1e-3, 1e-3, 0, 0, false, false, true},
        {"channels either side of -100 dBFS: one near-silent window", 0.97e-5, 1.01e-5, 0, 0, false, true,
         false},
        {"one quiet channel beside a loud one", 0.3, 1e-6, 0, 0, false, false, true},
        {"opposite DC offsets alone", 0, 0, 0.002, -0.002, false, true, false},
        {"opposite DC offsets under a loud source", 0.1, 0.1, 0.05, -0.05, false, false, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> left(frames), right(frames);
        uint32_t seed = 7;
        auto uniform = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) * (2.0 / 16777216.0) - 1.0;
        };
        for (int i = 0; i < frames; ++i) {
            // Both sources are scaled to an RMS of 1, by sqrt(2) for a sine and sqrt(3) for
            // uniform noise, so left and right in the table are RMS values directly.
            const double s = std::sqrt(2.0) * sine(i);
            left[i] = c.dcLeft + c.left * (c.noisy ? std::sqrt(3.0) * uniform() : s);
            right[i] = c.dcRight + c.right * (c.noisy ? std::sqrt(3.0) * uniform() : s);
        }
        PhaseSums sums;
        addFrames(sums, left.data(), right.data(), frames);
        const PhaseMeasures m = measurePhase(sums);
        EXPECT_EQ(!m.hasLevels, c.silence);
        EXPECT_EQ(!m.hasCorrelation, c.silence);
        EXPECT_EQ(phaseAudible(m, phaseDefaultGateDbfs), c.audible) << m.levelDbfs;
        if (m.hasLevels) {
            EXPECT_NEAR(m.monoLossDb, c.noisy ? -3.0 : 0.0, 0.5) << "DC cancels nothing";
        }
        // The strict limits leave out quiet channels, including the -60 dBFS row at exactly 1e-3.
        // Only the loud source with opposite offsets gets this check.
        if (!c.noisy && m.hasLevels && c.left > 1e-3 && c.right > 1e-3) {
            EXPECT_NEAR(m.correlation, 1.0, 1e-6);
        }

        // Gated or silent, a window adds nothing to the headline figures.
        PhaseWindow w;
        // Set by hand because no PhaseWindowing cuts this window, and the gated time checked below
        // is expected to equal it.
        w.seconds = 0.1;
        w.sums = sums;
        w.measures = m;
        PhaseReport report;
        report.add(w);
        report.finish();
        EXPECT_EQ(report.totals().hasWorstMonoLoss, c.audible);
        EXPECT_EQ(report.totals().hasLowestCorrelation, c.audible);
        EXPECT_EQ(report.totals().belowZeroSeconds, 0.0);
        // Only sound below the gate counts as gated time; a silent window adds 0 here.
        EXPECT_NEAR(report.totals().gatedSeconds, !c.silence && !c.audible ? 0.1 : 0.0, 1e-12);
    }
}

} // namespace
