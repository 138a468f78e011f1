// The host's test signals land where a phase scope should show them, through the effect's own
// mid/side and polar math.
#include "scopehost/audio/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effect/dsp/PolarStep.h"

namespace {

// In the effect's polar math a source in the left channel alone sits at -quarterPi, one in the
// right alone at +quarterPi, and equal channels at 0.
const double quarterPi = 0.7853981633974483;
const double halfPi = 1.5707963267948966;
const double rate = 44100.0;

// Four parallel arrays of one length: index i is the same sample in each of them.
struct Rendered {
    std::vector<double> left, right, angle, radius;
};

// n samples from `from` on, with the angle and radius the effect computes for each pair.
Rendered render(SignalKind kind, int64_t from, int n) {
    TestSignal s;
    s.kind = kind;
    s.sampleRate = rate;
    s.position = from;
    Rendered r;
    r.left.resize(n);
    r.right.resize(n);
    renderTestSignal(s, r.left.data(), r.right.data(), n);
    // The renderer must move the position on by exactly the samples it wrote, or consecutive
    // blocks would repeat or skip some.
    EXPECT_EQ(from + n, s.position);
    std::vector<double> mid(n), side(n);
    for (int i = 0; i < n; ++i) {
        // Right minus left, so a source on the right gets a positive angle. Left 1 and right 0
        // give mid 0.5 and side -0.5, which is -quarterPi.
        side[i] = (r.right[i] - r.left[i]) / 2;
        mid[i] = (r.left[i] + r.right[i]) / 2;
    }
    r.angle.resize(n);
    r.radius.resize(n);
    polarFromMidSide(mid.data(), side.data(), r.angle.data(), r.radius.data(), n);
    return r;
}

// Normalised to -1..1, without taking the mean off first. Both inputs need energy, since a silent
// one would make this 0 / 0, and b must be at least as long as a.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

const int oneSecond = static_cast<int>(rate);

TEST(HostTestSignals, CentreSourceIsOneSignalAtAngleZero) {
    const Rendered r = render(centreSignal, 0, oneSecond);
    int ahead = 0;
    for (int i = 0; i < oneSecond; ++i) {
        ASSERT_EQ(r.left[i], r.right[i]) << i;
        // Only positive samples have the angle 0. A negative one makes mid negative and points
        // behind, and one close to zero has no usable direction.
        if (r.left[i] > 1e-9) {
            ++ahead;
            ASSERT_NEAR(0.0, r.angle[i], 1e-12) << i;
        }
    }
    EXPECT_GT(ahead, oneSecond / 3); // a real tone, not silence
}

TEST(HostTestSignals, OutOfPhasePairLandsAtPlusOrMinusHalfPi) {
    const Rendered r = render(antiphaseSignal, 0, oneSecond);
    for (int i = 0; i < oneSecond; ++i) {
        ASSERT_EQ(r.left[i], -r.right[i]) << i;
        if (r.left[i] > 1e-9) {
            // Left 0.5 and right -0.5 give mid 0 and side -0.5, hence minus halfPi. The negative
            // half of the wave gives the opposite sign.
            ASSERT_NEAR(-halfPi, r.angle[i], 1e-12) << i;
        }
        if (r.left[i] < -1e-9) {
            ASSERT_NEAR(halfPi, r.angle[i], 1e-12) << i;
        }
    }
}

TEST(HostTestSignals, WidePairIsUncorrelatedAndRound) {
    const Rendered r = render(wideSignal, 0, oneSecond);
    EXPECT_NEAR(0.0, correlation(r.left, r.right), 0.02);
    // Round, not square: as much energy on the diagonals (mid, side) as on the axes.
    std::vector<double> mid(oneSecond), side(oneSecond);
    // With side and mid halved, mm is (ll + rr + 2lr) / 4 and ss is (ll + rr - 2lr) / 4, so their
    // ratio stays near 1 only while the products of left and right sum to almost nothing.
    double ll = 0, mm = 0, ss = 0;
    for (int i = 0; i < oneSecond; ++i) {
        mid[i] = (r.left[i] + r.right[i]) / 2;
        side[i] = (r.right[i] - r.left[i]) / 2;
        ll += r.left[i] * r.left[i];
        mm += mid[i] * mid[i];
        ss += side[i] * side[i];
    }
    EXPECT_NEAR(1.0, mm / ss, 0.05);
    EXPECT_NEAR(0.23, std::sqrt(ll / oneSecond), 0.02);
    // Every direction of the polar charts is covered.
    int bins[8] = {0};
    // Eight bins of halfPi / 8 cover -quarterPi to +quarterPi, and angles outside are left out.
    // Angle 0 falls in bin 4. Exactly +quarterPi would compute as 8, so it is held to 7 to stay
    // inside the array.
    for (int i = 0; i < oneSecond; ++i)
        if (std::fabs(r.angle[i]) <= quarterPi)
            ++bins[std::min(7, static_cast<int>((r.angle[i] + quarterPi) / (halfPi / 8)))];
    // The bound is 44100 / 80 = 551 samples a bin, low enough to allow for an uneven spread while
    // an empty sector still fails.
    for (int b : bins)
        EXPECT_GT(b, oneSecond / 80);
}

TEST(HostTestSignals, PanSweepsFromLeftToRightAtConstantLevel) {
    const int sweep = static_cast<int>(panSweepSeconds * rate);
    const Rendered pan = render(panSignal, 0, sweep);
    // Rendered from the same position as the pan, so both tones have the same phase and can be
    // compared sample by sample.
    const Rendered centre = render(centreSignal, 0, sweep);
    double first = 0, last = 0;
    for (int i = 0; i < sweep; ++i) {
        // Constant power: the direction moves, the level is the centre tone's.
        ASSERT_NEAR(centre.left[i] * centre.left[i], pan.left[i] * pan.left[i] + pan.right[i] * pan.right[i],
                    1e-12);
        if (pan.left[i] + pan.right[i] <= 1e-6) continue; // the source's negative half points behind
        // The angle is linear in time: -quarterPi at i = 0, 0 at half the sweep, and just short of
        // +quarterPi at the last sample, because i never reaches sweep.
        const double expected = -quarterPi + halfPi * i / sweep;
        ASSERT_NEAR(expected, pan.angle[i], 1e-9) << i;
        // Keeps the last usable angle of the first hundredth of the sweep. By then the angle has
        // moved at most halfPi / 100, about 0.016, which is within the 0.02 allowed below.
        if (i < sweep / 100) first = pan.angle[i];
        last = pan.angle[i];
    }
    EXPECT_NEAR(-quarterPi, first, 0.02);
    EXPECT_NEAR(quarterPi, last, 0.02);
    // ... and starts again from the left.
    const Rendered again = render(panSignal, sweep, 2000);
    // In 2000 samples the angle moves by halfPi * 2000 / sweep. That stays under 0.02 only while a
    // sweep is longer than about 157080 samples, or 3.6 seconds, so a shorter panSweepSeconds
    // needs fewer samples here.
    for (int i = 0; i < 2000; ++i)
        if (again.left[i] + again.right[i] > 1e-6) {
            EXPECT_NEAR(-quarterPi, again.angle[i], 0.02);
        }
}

TEST(HostTestSignals, DemoPlaysEachPartInItsTurn) {
    const int64_t part = static_cast<int64_t>(demoPartSeconds * rate);
    // Eight parts are two rounds of the four in demoParts, so the return to the first part is
    // tested too.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const SignalKind expected = demoParts[k % 4];
        // Starts 1000 samples into the part and reads 3000, so a part must last at least 4000
        // samples for the block to stay inside it.
        const Rendered demo = render(demoSignal, k * part + 1000, 3000);
        // A part starts its own sweep, which with parts as long as a sweep is the pan's own.
        const Rendered alone = render(expected, k * part + 1000, 3000);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_NEAR(alone.left[i], demo.left[i], 1e-12) << i;
            ASSERT_NEAR(alone.right[i], demo.right[i], 1e-12) << i;
        }
    }
}

TEST(HostTestSignals, EverySignalStaysBelowFullScaleAndReplaysExactly) {
    for (int k = 0; k < signalKindCount; ++k) {
        const SignalKind kind = static_cast<SignalKind>(k);
        SCOPED_TRACE(signalName(kind));
        const int n = 4 * oneSecond;
        const Rendered whole = render(kind, 0, n);
        double peak = 0;
        for (int i = 0; i < n; ++i)
            peak = std::max(peak, std::max(std::fabs(whole.left[i]), std::fabs(whole.right[i])));
        EXPECT_LE(peak, 0.96);
        // The lower bound keeps a silent or very faint signal from passing the peak check.
        EXPECT_GT(peak, 0.5);
        // Odd block sizes and a jump back give the same samples: a signal is a function of position.
        TestSignal s;
        s.kind = kind;
        s.sampleRate = rate;
        std::vector<double> l(777), r(777);
        // The order matters: from 12345 the position jumps back to 3, which a generator that
        // carried its phase from call to call would not survive. The last start ends exactly at
        // the end of the long render.
        for (int64_t at : {int64_t(0), int64_t(12345), int64_t(3), int64_t(n - 777)}) {
            s.position = at;
            renderTestSignal(s, l.data(), r.data(), 777);
            for (int i = 0; i < 777; ++i) {
                // Compared for exact equality, so the value at a position may not depend on where
                // its block began, not even by a rounding error.
                ASSERT_EQ(whole.left[at + i], l[i]);
                ASSERT_EQ(whole.right[at + i], r[i]);
            }
        }
    }
}

TEST(HostTestSignals, NamesAndAliases) {
    // Names match in any letter case and some have aliases, but blanks are not trimmed: "pan " is
    // refused. For refused names the kind column is not checked.
    const struct {
        const char* text;
        bool found;
        SignalKind kind;
    } cases[] = {
        {"centre", true, centreSignal},
        {"Center", true, centreSignal},
        {"MONO", true, centreSignal},
        {"wide", true, wideSignal},
        {"antiphase", true, antiphaseSignal},
        {"out-of-phase", true, antiphaseSignal},
        {"pan", true, panSignal},
        {"demo", true, demoSignal},
        {"", false, centreSignal},
        {"sine", false, centreSignal},
        {"pan ", false, centreSignal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SignalKind kind = wideSignal;
        EXPECT_EQ(c.found, findSignal(c.text, kind));
        if (c.found) {
            EXPECT_EQ(c.kind, kind);
        }
    }
    for (int k = 0; k < signalKindCount; ++k) {
        // Left unset on purpose of the check below: the ASSERT ends the test before this could be
        // read if the name were not found.
        SignalKind back;
        ASSERT_TRUE(findSignal(signalName(static_cast<SignalKind>(k)), back));
        EXPECT_EQ(k, back);
        EXPECT_STRNE("", signalDescription(static_cast<SignalKind>(k)));
    }
}

} // namespace
