// The timeline's lanes: what each column pools (level, mono loss, low band), the balance scale
// and the level floor that fit a file, and one notation for an axis' ticks and title.
#include "scopehost/report/PhaseTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

// A window of 0.1 s at 44.1 kHz: a 1 kHz sine at `leftGain` and `rightGain` (the right one's
// sign flipped by a negative gain), measured as the report does.
PhaseWindow sineWindow(int index, double leftGain, double rightGain) {
    PhaseWindow w;
    w.index = index;
    w.startSeconds = 0.1 * index;
    w.seconds = 0.1;
    std::vector<double> l(4410), r(4410);
    for (size_t i = 0; i < l.size(); ++i) {
        const double s = std::sin(2 * pi * 1000 * static_cast<double>(i) / 44100);
        l[i] = leftGain * s;
        r[i] = rightGain * s;
    }
    addFrames(w.sums, l.data(), r.data(), l.size());
    w.measures = measurePhase(w.sums);
    return w;
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20);
}

TEST(PhaseTimelineLanes, ColumnsPoolLevelMonoLossAndLowBand) {
    // Two columns of five windows; the first has a gated window and one inverted window.
    PhaseTimeline timeline(2, 1.0);
    const double quiet = dbToGain(-80); // below the -70 dBFS gate
    for (int i = 0; i < 10; ++i) {
        const bool gated = i == 1, inverted = i == 3;
        const double g = gated ? quiet : 0.5;
        BandWindow bands;
        bands.hasCorrelation[bandLow] = !gated;
        bands.correlation[bandLow] = inverted ? -0.9 : 0.8;
        bands.sums[bandLow] = sineWindow(i, g, inverted ? -g : g).sums;
        timeline.add(sineWindow(i, g, inverted ? -g : g), &bands);
    }
    ASSERT_EQ(timeline.columns(), 2);
    const TimelineColumn& first = timeline.column(0);
    const TimelineColumn& second = timeline.column(1);
    EXPECT_EQ(first.windows, 5);
    EXPECT_EQ(first.gatedWindows, 1);
    EXPECT_EQ(second.gatedWindows, 0);
    // The level counts the gated window's frames too: four of five at 0.5 peak, one near nothing.
    double level = 0, full = 0;
    ASSERT_TRUE(columnLevelDbfs(first, level));
    ASSERT_TRUE(columnLevelDbfs(second, full));
    EXPECT_NEAR(full, 20 * std::log10(0.5 / std::sqrt(2.0)), 0.01);
    EXPECT_NEAR(level, full + 10 * std::log10(4.0 / 5), 0.01);
    // The worst mono loss is the inverted window's own, not the pool's.
    ASSERT_TRUE(first.hasWorstMonoLoss);
    EXPECT_DOUBLE_EQ(first.worstMonoLossDb, -phaseDbLimit);
    EXPECT_GT(measurePhase(first.sums).monoLossDb, -3);
    EXPECT_DOUBLE_EQ(second.worstMonoLossDb, 0);
    // The low band: pooled over the audible windows (three alike, one inverted), and the lowest.
    ASSERT_TRUE(first.hasLowestLowBand);
    EXPECT_DOUBLE_EQ(first.lowestLowBand, -0.9);
    EXPECT_NEAR(measurePhase(first.lowBand).correlation, 0.5, 1e-6);
    EXPECT_NEAR(measurePhase(second.lowBand).correlation, 1.0, 1e-9);

    // Without bands, and silence: no low band, no level.
    PhaseTimeline bare(1, 0.2);
    PhaseWindow silent = sineWindow(0, 0, 0);
    bare.add(silent);
    EXPECT_FALSE(columnLevelDbfs(bare.column(0), level));
    bare.add(sineWindow(1, 0.5, 0.5));
    EXPECT_TRUE(columnLevelDbfs(bare.column(0), level));
    EXPECT_FALSE(bare.column(0).hasLowestLowBand);
    EXPECT_EQ(bare.column(0).lowBand.frames, 0);
}

struct ScaleCase {
    const char* what;
    std::vector<double> balancesDb; // one column each; NaN for silence
    double scaleDb;
};

TEST(PhaseTimelineLanes, BalanceScaleFitsMostColumns) {
    const double s = std::nan("");
    std::vector<double> mostlyCentred(100, 0.5);
    for (int i = 0; i < 5; ++i)
        mostlyCentred[static_cast<size_t>(i)] = 20; // 5% past 1 dB: still the 1 dB scale
    std::vector<double> sixPast(mostlyCentred);
    sixPast[5] = -2; // 6% past 1 dB
    const std::vector<ScaleCase> cases = {
        {"centred", {0, 0.2, -0.9, 0.5}, 1},
        {"at the scale's edge", {0.99, -0.99, 0.99}, 1},
        {"a pan to 2 dB", {0, 2, -2.5, 1}, 3},
        {"hard to one side", {5, -5.9, 4}, 6},
        {"further", {11, -7}, 12},
        {"past every scale", {30, -40, 25}, 12},
        {"silence is not counted", {s, s, 0.3, s}, 1},
        {"all silence", {s, s}, 12},
        {"one column in twenty past the scale", mostlyCentred, 1},
        {"six in a hundred", sixPast, 3},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        PhaseTimeline timeline(static_cast<int>(c.balancesDb.size()),
                               0.1 * static_cast<double>(c.balancesDb.size()));
        for (size_t i = 0; i < c.balancesDb.size(); ++i) {
            const double b = c.balancesDb[i];
            const bool silence = std::isnan(b);
            // Equal power either side of 0.5, so the louder side sets the sign.
            timeline.add(sineWindow(static_cast<int>(i), silence ? 0 : 0.5 * dbToGain(b / 2),
                                    silence ? 0 : 0.5 * dbToGain(-b / 2)));
        }
        EXPECT_DOUBLE_EQ(balanceScaleDb(timeline), c.scaleDb);
    }
}

// One column of one window per level (dBFS RMS, a sine on both sides); NaN for silence.
PhaseTimeline levelTimeline(const std::vector<double>& levelsDbfs, double gateDbfs) {
    PhaseTimeline timeline(static_cast<int>(levelsDbfs.size()), 0.1 * static_cast<double>(levelsDbfs.size()),
                           gateDbfs);
    for (size_t i = 0; i < levelsDbfs.size(); ++i) {
        const double peak = std::isnan(levelsDbfs[i]) ? 0 : std::sqrt(2.0) * dbToGain(levelsDbfs[i]);
        timeline.add(sineWindow(static_cast<int>(i), peak, peak));
    }
    return timeline;
}

// `count` levels from `from` to `to` dBFS, evenly in dB.
std::vector<double> ramp(double from, double to, int count) {
    std::vector<double> out;
    for (int k = 0; k < count; ++k)
        out.push_back(from + (to - from) * k / std::max(1, count - 1));
    return out;
}

std::vector<double> joined(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> out;
    for (const std::vector<double>& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct FloorCase {
    const char* what;
    std::vector<double> levelsDbfs; // one column each
    double gateDbfs;
    double floorDbfs;
    bool gateOnLane;
};

TEST(PhaseTimelineLanes, LevelFloorFitsMostColumnsWithSound) {
    const double s = std::nan("");
    const std::vector<double> silence(30, s);
    // A master between -20 and -6 dBFS RMS with its short breaks; a quiet classical recording
    // mostly between -45 and -25 with pianissimo down to -57; a song faded in and out over 3 s
    // each to -100, with silence either side.
    const std::vector<double> master =
        joined({ramp(-20, -6, 60), ramp(-8, -14, 35), std::vector<double>(5, -30)});
    const std::vector<double> classical =
        joined({ramp(-45, -25, 50), ramp(-26, -47, 40), ramp(-49, -57, 10)});
    const std::vector<double> faded =
        joined({silence, ramp(-100, -12, 30), std::vector<double>(40, -12), ramp(-12, -100, 30), silence});
    const std::vector<FloorCase> cases = {
        {"a loud master", master, -70, -24, false},
        {"six columns in a hundred below -24", joined({master, {-30}}), -70, -36, false},
        {"just above a floor", {-23.9, -10, -12}, -70, -24, false},
        {"a quiet classical file", classical, -70, -60, false},
        {"long fades and silence: the gate comes into the lane", faded, -70, -90, true},
        {"the same with a gate above the fades' tails", faded, -50, -48, false},
        {"a gate of 0 is the lane's top", master, 0, -24, true},
        {"a gate at the floor", classical, -60, -60, true},
        {"louder than full scale still fits the top floor", {3, 1, -2}, -70, -24, false},
        {"all silence: down to the gate", silence, -70, -90, true},
        {"all silence, a high gate", silence, -20, -24, true},
        {"all silence, the gate at a floor", silence, -60, -60, true},
        {"all silence, the lowest gate", silence, -120, -120, true},
        {"all below the gate: its bars and the gate in sight", std::vector<double>(10, -80), -70, -90, true},
    };
    for (const FloorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PhaseTimeline timeline = levelTimeline(c.levelsDbfs, c.gateDbfs);
        const double floor = levelFloorDbfs(timeline);
        EXPECT_DOUBLE_EQ(floor, c.floorDbfs);
        EXPECT_EQ(gateOnLevelLane(c.gateDbfs, floor), c.gateOnLane);
    }
    EXPECT_FALSE(gateOnLevelLane(std::nan(""), -120));
}

struct AxisCase {
    double totalSeconds;
    double step;
    const char* title;
    std::vector<std::pair<double, const char*>> ticks;
};

TEST(PhaseTimelineLanes, TicksAndTitleShareOneNotation) {
    const std::vector<AxisCase> cases = {
        {2.75, 0.5, "time (m:ss.s)", {{0, "0:00.0"}, {0.5, "0:00.5"}, {2.5, "0:02.5"}}},
        {30, 5, "time (m:ss)", {{0, "0:00"}, {5, "0:05"}, {25, "0:25"}}},
        {180, 15, "time (m:ss)", {{0, "0:00"}, {15, "0:15"}, {165, "2:45"}, {180, "3:00"}}},
        {3599, 300, "time (m:ss)", {{0, "0:00"}, {3300, "55:00"}}},
        {3600, 300, "time (h:mm:ss)", {{0, "0:00:00"}, {300, "0:05:00"}, {3600, "1:00:00"}}},
        {36000, 3600, "time (h:mm:ss)", {{0, "0:00:00"}, {36000, "10:00:00"}}},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.totalSeconds);
        const TimeAxis axis = timeAxis(c.totalSeconds, 12);
        EXPECT_DOUBLE_EQ(axis.step, c.step);
        EXPECT_EQ(timeAxisTitle(axis.notation), c.title);
        for (const auto& tick : c.ticks)
            EXPECT_EQ(timeTickText(tick.first, axis.notation), tick.second);
    }
    // Each tick of an axis, computed as k * step, reads as the step's multiple.
    EXPECT_EQ(timeTickText(29 * 0.1, TimeNotation::tenths), "0:02.9");
    EXPECT_EQ(timeTickText(-1, TimeNotation::minutes), "0:00");
    EXPECT_EQ(timeTickText(std::nan(""), TimeNotation::hours), "0:00:00");
}

} // namespace
