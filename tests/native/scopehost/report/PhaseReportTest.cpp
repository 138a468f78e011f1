// Passages, totals and the pictured moment of the phase report, its CSV and JSON text and
// its timeline columns, from windows with chosen measures.
#include "scopehost/report/PhaseReport.h"
#include "graph/math/Angles.h"
#include "scopehost/report/PhaseReportText.h"
#include "scopehost/report/PhaseTimeline.h"
#include "scopehost/report/QualityRules.h"
#include "tests/native/scopehost/report/ReportSignals.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the phase report from two kinds of input: windows whose correlation is chosen by hand,
// and windows that PhaseWindowing cuts from generated audio. Either way the windows go into
// PhaseReport in time order, finish closes the report, and then passages, totals and the pictured
// moment are read from it. The finished report also feeds the CSV, JSON and summary text, while
// PhaseTimeline takes the same windows on its own. Hand-made windows last 0.1 s, so window i
// starts at i / 10 s, and the expected times follow from the list positions.
const double silent = 99; // a window without correlation or levels

// Windows of 0.1 s in a row with the given correlations; mono loss follows the correlation.
std::vector<PhaseWindow> windowsOf(const std::vector<double>& correlations) {
    std::vector<PhaseWindow> out;
    // The level rises from 0.10 to 0.16 over seven windows and then starts again, so in a list of
    // seven the last is the loudest.
    for (size_t i = 0; i < correlations.size(); ++i)
        out.push_back(reportsignals::windowOf(static_cast<int64_t>(i), correlations[i],
                                              0.1 + 0.01 * static_cast<double>(i % 7)));
    return out;
}

PhaseReport reportOf(const std::vector<double>& correlations, PhaseReportSettings settings = {}) {
    PhaseReport report(settings);
    for (const PhaseWindow& w : windowsOf(correlations))
        report.add(w);
    // Must follow the last window: a passage that is still open when the windows run out is closed
    // here.
    report.finish();
    return report;
}

// Times are in seconds; an empty list means that no passage may be found.
struct PassageCase {
    const char* what;
    std::vector<double> correlations;
    std::vector<std::pair<double, double>> passages; // start, end
};

TEST(PhaseReport, Passages) {
    // o lies above the default threshold of -0.3 and x below it.
    const double o = 0.5, x = -0.8;
    // In the third case five windows lie below, but the -0.29 splits them into runs of 0.2 s and
    // 0.3 s, and neither reaches the minimum of 0.5 s. In the fourth, the three windows before the
    // silence are lost and the five after it run from 0.4 s to 0.9 s.
    const std::vector<PassageCase> cases = {
        {"five windows below make the minimum 0.5 s", {o, x, x, x, x, x, o}, {{0.1, 0.6}}},
        {"four windows are too short", {o, x, x, x, x, o}, {}},
        {"a window above the threshold ends it", {o, x, x, -0.29, x, x, x, o}, {}},
        {"silence ends a passage", {x, x, x, silent, x, x, x, x, x}, {{0.4, 0.9}}},
        {"a passage still open at the end counts", {o, o, x, x, x, x, x}, {{0.2, 0.7}}},
        {"passages in time order", {x, x, x, x, x, o, o, x, x, x, x, x, x}, {{0.0, 0.5}, {0.7, 1.3}}},
        {"silence alone is never a passage", {silent, silent, silent, silent, silent, silent}, {}},
    };
    for (const PassageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PhaseReport report = reportOf(c.correlations);
        // ASSERT, because the loop below indexes the report's passages by the expected count.
        ASSERT_EQ(report.passages().size(), c.passages.size());
        for (size_t i = 0; i < c.passages.size(); ++i) {
            EXPECT_NEAR(report.passages()[i].startSeconds, c.passages[i].first, 1e-9);
            EXPECT_NEAR(report.passages()[i].endSeconds, c.passages[i].second, 1e-9);
        }
    }
}

TEST(PhaseReport, SettingsMoveThePassages) {
    // Three windows at -0.2 last 0.3 s: above the default threshold, so no passage until the
    // settings are loosened.
    const std::vector<double> c = {0, -0.2, -0.2, -0.2, 0};
    EXPECT_TRUE(reportOf(c).passages().empty());
    PhaseReportSettings loose;
    loose.threshold = -0.1;
    // Equal to the length of the run: the minimum is inclusive, even though 0.3 s summed from
    // window times need not be exact in floating point. With 0.4 the same run is one window too
    // short.
    loose.minSeconds = 0.3;
    ASSERT_EQ(reportOf(c, loose).passages().size(), 1u);
    loose.minSeconds = 0.4;
    EXPECT_TRUE(reportOf(c, loose).passages().empty());
}

TEST(PhaseReport, WorstPassageAndTheMomentPictured) {
    // Two passages: the second goes lower, so the charts are taken at its middle.
    const PhaseReport report =
        reportOf({-0.5, -0.5, -0.5, -0.5, -0.5, 0.9, -0.6, -0.95, -0.7, -0.6, -0.6, -0.6});
    // The 0.9 in window 5 parts them: 0.0 to 0.5 s and 0.6 to 1.2 s.
    ASSERT_EQ(report.passages().size(), 2u);
    EXPECT_DOUBLE_EQ(report.passages()[1].lowestCorrelation, -0.95);
    // The mono loss follows from the correlation as 10 * log10((1 + c) / 2): for -0.95 that is
    // 0.025, about -16 dB. The 1e-12 keeps the logarithm finite at a correlation of -1.
    EXPECT_NEAR(report.passages()[1].worstMonoLossDb, 10 * std::log10(0.025 + 1e-12), 1e-9);
    const ReportMoment moment = reportMoment(report);
    EXPECT_TRUE(moment.inPassage);
    // The middle of the passage, 0.9 s, and not the window with the lowest correlation, which
    // starts at 0.7 s.
    EXPECT_NEAR(moment.seconds, (0.6 + 1.2) / 2, 1e-9);

    // Without a passage: the middle of the loudest window.
    const ReportMoment loudest = reportMoment(reportOf({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}));
    EXPECT_FALSE(loudest.inPassage);
    // Window 6 is the loudest of the seven and runs from 0.6 to 0.7 s.
    EXPECT_NEAR(loudest.seconds, 0.65, 1e-9);
    // All silent: the start.
    EXPECT_EQ(reportMoment(reportOf({silent, silent})).seconds, 0.0);
}

// Ten windows with one silent among them. Its time and frames count towards the totals, 10 * 4410
// = 44100, but it has no correlation that could be below zero.
TEST(PhaseReport, Totals) {
    const PhaseReport report = reportOf({0.5, -0.1, -0.2, silent, 1.0, -1.0, 0.0, 0.3, 0.3, 0.3});
    const PhaseTotals& t = report.totals();
    EXPECT_NEAR(t.seconds, 1.0, 1e-9);
    // -0.1, -0.2 and -1.0 make 0.3 s; the window at exactly 0.0 is not below zero.
    EXPECT_NEAR(t.belowZeroSeconds, 0.3, 1e-9);
    EXPECT_EQ(t.sums.frames, 44100);
    EXPECT_TRUE(t.hasWorstMonoLoss);
    // The window at -1.0 loses the most in mono; the time given is its start, not its middle.
    EXPECT_NEAR(t.worstMonoLossSeconds, 0.5, 1e-9);
}

// Real windows of a mix in sections: mono 0-10 s, out of phase 10-15 s, independent noise
// 15-25 s, a pan 25-30 s. One passage, 10 to 15 s, and the charts at its middle.
TEST(PhaseReport, SectionsOfAMix) {
    // At 8000 Hz a window has 800 frames while the blocks fed have 1000, so windows have to be
    // carried over from one block to the next.
    const double rate = 8000;
    PhaseWindowing windowing(rate);
    PhaseReport report;
    std::vector<PhaseWindow> done;
    std::vector<double> left(1000), right(1000);
    // Two states, so that the channels get noise streams of their own.
    uint32_t a = 1, b = 77;
    // A linear congruential generator: the unsigned product wraps, and the upper 24 bits are
    // scaled to -0.5 up to just below 0.5. Being plain integer arithmetic, it gives the same noise
    // on every platform, which the bounds below count on.
    auto noise = [](uint32_t& s) {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) * (1.0 / 16777216.0) - 0.5;
    };
    for (int64_t at = 0; at < 30 * 8000; at += 1000) {
        for (int i = 0; i < 1000; ++i) {
            const double t = static_cast<double>(at + i) / rate;
            const double s = 0.5 * std::sin(2 * pi * 220 * t);
            // The default is mono; the conditions after it overwrite one or both channels for
            // their section.
            left[i] = right[i] = s;
            if (t >= 10 && t < 15) right[i] = -s;
            if (t >= 15 && t < 25) {
                left[i] = noise(a);
                right[i] = noise(b);
            }
            // A pan along a quarter circle, from left alone at 25 s to right alone at 30 s. Both
            // sides carry the same sine with gains that are not negative, so the correlation stays
            // near 1 while the balance moves.
            if (t >= 25) {
                left[i] = std::cos((t - 25) / 5 * pi / 2) * s;
                right[i] = std::sin((t - 25) / 5 * pi / 2) * s;
            }
        }
        windowing.feed(left.data(), right.data(), 1000, done);
    }
    // Delivers what is left after the last block; done has gathered the windows of all the calls.
    windowing.finish(done);
    ASSERT_EQ(done.size(), 300u);
    for (const PhaseWindow& w : done)
        report.add(w);
    report.finish();
    // The noise hovers around zero correlation, far from -0.3, so only the inverted section makes
    // a passage.
    ASSERT_EQ(report.passages().size(), 1u);
    EXPECT_NEAR(report.passages()[0].startSeconds, 10.0, 1e-9);
    EXPECT_NEAR(report.passages()[0].endSeconds, 15.0, 1e-9);
    EXPECT_NEAR(reportMoment(report).seconds, 12.5, 1e-9);
    EXPECT_NEAR(report.totals().seconds, 30.0, 1e-9);
    for (const PhaseWindow& w : done) {
        const double t = w.startSeconds, c = w.measures.correlation;
        // The first and last 0.2 s of the pan are left out, as one channel is close to silent
        // there.
        if (t < 10 || (t >= 25.2 && t < 29.8)) {
            EXPECT_GT(c, 0.99) << t;
        } else if (t >= 10 && t < 15) {
            EXPECT_LT(c, -0.99) << t;
        } else if (t >= 15 && t < 25) {
            // Independent noise over 800 frames strays from zero by about 1 / sqrt(800) = 0.035,
            // so 0.15 leaves some four times that.
            EXPECT_LT(std::fabs(c), 0.15) << t;
        }
    }
}

// A mix with the right channel inverted for a while, through the windows and the report as the
// host runs them.
PhaseReport flippedReport(double rate, double seconds, double flipFrom, double flipSeconds, bool wide,
                          std::vector<PhaseWindow>* windows = nullptr) {
    using namespace reportsignals;
    const size_t n = static_cast<size_t>(seconds * rate);
    const std::vector<double> mix = musicLike(rate, n, 3), other = musicLike(rate, n, 8);
    std::vector<double> left(n), right(n);
    // Edges are rounded to the nearest sample; the flip takes in from and leaves out to.
    const auto from = static_cast<size_t>(std::llround(flipFrom * rate)),
               to = static_cast<size_t>(std::llround((flipFrom + flipSeconds) * rate));
    // When wide, the second signal is added on the left and subtracted on the right, as a side
    // signal at half level. Inverting the right then no longer gives -1: for equally loud,
    // unrelated signals it is -(1 - 0.25) / (1 + 0.25) = -0.6.
    for (size_t i = 0; i < n; ++i) {
        left[i] = mix[i] + (wide ? 0.5 * other[i] : 0.0);
        right[i] = (i >= from && i < to ? -1 : 1) * (mix[i] - (wide ? 0.5 * other[i] : 0.0));
    }
    PhaseWindowing windowing(rate);
    PhaseReport report;
    std::vector<PhaseWindow> done;
    // Blocks of 3000 frames fit no window at either rate used here, and the last block is cut to
    // what remains.
    for (size_t at = 0; at < n; at += 3000)
        windowing.feed(left.data() + at, right.data() + at, std::min<size_t>(3000, n - at), done);
    windowing.finish(done);
    for (const PhaseWindow& w : done)
        report.add(w);
    report.finish();
    // The windows are handed out only when asked for; the default null skips the copy.
    if (windows) *windows = done;
    return report;
}

TEST(PhaseReport, AFlipOfTheMinimumLengthIsAPassageWhateverItsPhaseAgainstTheWindows) {
    // 0.5 s with the right channel inverted, from 2 s and some milliseconds on: the windows of
    // 100 ms hold four whole windows of it, or five; the passage is there either way, its edges
    // within a step of the flip's.
    for (double rate : {44100.0, 48000.0})
        for (bool wide : {false, true})
            for (double offsetMs : {0.0, 10.0, 30.0, 50.0, 70.0, 5.0, 97.0}) {
                SCOPED_TRACE(testing::Message() << rate << " Hz, " << (wide ? "a wide mix" : "mono")
                                                << ", the flip " << offsetMs << " ms into a window");
                // With 50 ms the flip runs from 2.05 to 2.55 s and fills just four whole windows,
                // 2.1 to 2.5 s. That is 0.4 s, under the minimum, so the passage can be found only
                // from the finer steps inside the windows.
                const double from = 2.0 + offsetMs / 1000;
                std::vector<PhaseWindow> windows;
                const PhaseReport report = flippedReport(rate, 4.0, from, 0.5, wide, &windows);
                ASSERT_EQ(report.passages().size(), 1u);
                const PhasePassage& p = report.passages()[0];
                EXPECT_NEAR(p.startSeconds, from, 0.01);
                EXPECT_NEAR(p.endSeconds, from + 0.5, 0.01);
                // The wide mix keeps its side signal, which the flip turns in phase, so it cannot
                // come near -1.
                EXPECT_LT(p.lowestCorrelation, wide ? -0.4 : -0.9);
                // The windows are the report's 100 ms ones as before, with their steps.
                ASSERT_EQ(windows.size(), 40u);
                for (const PhaseWindow& w : windows) {
                    // Checked before steps[0] is read and the loop below walks through them.
                    ASSERT_EQ(w.stepCount, phaseStepsPerWindow);
                    EXPECT_EQ(w.steps[0].startSeconds, w.startSeconds);
                    PhaseSums steps;
                    for (int k = 0; k < w.stepCount; ++k)
                        addSums(steps, w.steps[static_cast<size_t>(k)].sums);
                    // The steps divide the window without gap or overlap: their frames add up to
                    // its own.
                    EXPECT_EQ(steps.frames, w.sums.frames);
                }
                QualityRule rule;
                std::string error;
                ASSERT_TRUE(parseQualityRule("passage", rule, error));
                // One rule broken once gives one entry, so a found passage also reaches the pass
                // or fail decision.
                EXPECT_EQ(checkQualityRules({rule}, report).size(), 1u) << "--fail-if passage fails it";
            }
}

// The counterpart to the test above: finer steps must not stretch a passage. A flip of 0.45 s
// starting 50 ms into a window touches five windows, which would make 0.5 s if partly inverted
// windows counted in full.
TEST(PhaseReport, AFlipShorterThanTheMinimumIsNone) {
    for (double offsetMs : {0.0, 50.0})
        for (double flip : {0.45, 0.3}) {
            SCOPED_TRACE(testing::Message() << flip << " s from " << offsetMs << " ms into a window");
            EXPECT_TRUE(flippedReport(44100, 3.0, 1.0 + offsetMs / 1000, flip, false).passages().empty());
        }
    // Two flips 50 ms apart are two passages, in order, each its own length.
    using namespace reportsignals;
    const double rate = 44100;
    const size_t n = static_cast<size_t>(4 * rate);
    const std::vector<double> mix = musicLike(rate, n, 3);
    std::vector<double> right = mix;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The gap from 1.63 to 1.68 s lies inside the window from 1.6 to 1.7 s, so no whole window
        // separates the flips; only the steps can tell them apart. They last 0.6 s and 0.7 s, each
        // above the minimum by itself.
        if ((t >= 1.03 && t < 1.63) || (t >= 1.68 && t < 2.38)) right[i] = -mix[i];
    }
    PhaseWindowing windowing(rate);
    PhaseReport report;
    std::vector<PhaseWindow> done;
    windowing.feed(mix.data(), right.data(), n, done);
    windowing.finish(done);
    for (const PhaseWindow& w : done)
        report.add(w);
    report.finish();
    ASSERT_EQ(report.passages().size(), 2u);
    EXPECT_NEAR(report.passages()[0].startSeconds, 1.03, 0.01);
    EXPECT_NEAR(report.passages()[0].endSeconds, 1.63, 0.01);
    EXPECT_NEAR(report.passages()[1].startSeconds, 1.68, 0.01);
    EXPECT_NEAR(report.passages()[1].endSeconds, 2.38, 0.01);
}

TEST(PhaseReportText, CsvRows) {
    EXPECT_EQ(phaseCsvHeader(),
              "time_s,correlation,balance_db,width,peak_left_dbfs,peak_right_dbfs,mono_loss_db,"
              "delay_ms,low_correlation,mid_correlation,high_correlation,mono_lu\n");
    // A fresh window has neither correlation nor levels, and those fields stay empty rather than
    // reading 0, which would be a real value.
    PhaseWindow w;
    w.startSeconds = 12.3;
    w.measures.peakLeftDbfs = -6.0206;
    w.measures.peakRightDbfs = -120;
    EXPECT_EQ(phaseCsvRow(w), "12.3,,,,-6.02,-120.00,\n") << "silence: only the peaks";
    w.measures.hasCorrelation = w.measures.hasLevels = true;
    // Rounded to four decimals this would print as -0.0000; the mono loss below does the same at
    // two decimals.
    w.measures.correlation = -0.00001;
    w.measures.balanceDb = 120;
    w.measures.width = 1;
    w.measures.monoLossDb = -0.0001;
    EXPECT_EQ(phaseCsvRow(w), "12.3,0.0000,120.00,1.0000,-6.02,-120.00,0.00\n") << "no negative zeros";
}

TEST(PhaseReportText, JsonOfTheWholeFile) {
    const PhaseReport report = reportOf({0.9, -0.5, -0.5, -0.5, -0.5, -0.5, 0.9});
    RecordingInfo info;
    // A quote, a backslash and a tab each need escaping in JSON, so the name is compared after
    // parsing and not in the raw text.
    info.name = "mix \"final\"\\take\t2.wav";
    info.seconds = 0.7;
    info.sampleRate = 44100;
    info.channels = 2;
    const std::string text = phaseReportJson(info, report, 0.0, {});
    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["file"], info.name) << "quotes, backslashes and tabs come back as they were";
    EXPECT_EQ(json["sample_rate"], 44100);
    EXPECT_EQ(json["channels"], 2);
    // Five of seven windows are below zero: 5 / 7, rounded to four decimals.
    EXPECT_EQ(json["share_below_zero"], 0.7143);
    EXPECT_EQ(json["threshold"], -0.3);
    EXPECT_EQ(json["warnings"], nlohmann::json::array());
    ASSERT_EQ(json["passages"].size(), 1u);
    const nlohmann::json& passage = json["passages"][0];
    EXPECT_EQ(passage["start_s"], 0.1);
    EXPECT_EQ(passage["end_s"], 0.6);
    EXPECT_EQ(passage["lowest_correlation"], -0.5);
    // (1 - 0.5) / 2 = 0.25, and 10 * log10(0.25) = -6.02 dB.
    EXPECT_EQ(passage["mono_loss_db"], -6.02);
    // The whole file's from the sums of every window.
    EXPECT_EQ(json["correlation"], -0.1) << text;
    EXPECT_EQ(text.back(), '\n');

    // Without passages the key stays, with an empty array, so a reader can loop over it
    // unconditionally.
    EXPECT_EQ(nlohmann::json::parse(phaseReportJson(info, reportOf({0.9}), 0.0, {}))["passages"],
              nlohmann::json::array());
    // The set's files by name, and the moment its charts show, as the summary gives it.
    const nlohmann::json named = nlohmann::json::parse(
        phaseReportJson(info, report, 0.35, {"phase-report.csv", "at-0.35s-polar-linear.png"}));
    EXPECT_EQ(named["charts_at_s"], 0.35);
    EXPECT_EQ(named["files"], nlohmann::json({"phase-report.csv", "at-0.35s-polar-linear.png"}));
}

TEST(PhaseReportText, ClockAndSummary) {
    // 59.96 has to be rounded before it is split into minutes and seconds, or it would read
    // 0:60.0. Hours appear only once there are any, 3725.34 being 1 h, 2 min and 5.34 s, and a
    // negative time reads as the start.
    const std::vector<std::pair<double, std::string>> clocks = {
        {0, "0:00.0"}, {12.5, "0:12.5"}, {59.96, "1:00.0"}, {3725.34, "1:02:05.3"}, {-3, "0:00.0"}};
    for (const auto& c : clocks)
        EXPECT_EQ(clockText(c.first, 1), c.second) << c.first;
    EXPECT_EQ(clockText(605, 0), "10:05");
    // Exact times: milliseconds where they matter, rounded once, half up.
    const std::vector<std::pair<double, std::string>> exact = {
        {2.75, "0:02.75"},     {200.9, "3:20.9"}, {0.25, "0:00.25"}, {0.0005, "0:00.001"},
        {3725.3, "1:02:05.3"}, {0, "0:00.0"},     {12.5, "0:12.5"}};
    // Trailing zeros are dropped down to one decimal, so 0 stays 0:00.0 and 2.75 keeps both of its
    // digits.
    for (const auto& c : exact)
        EXPECT_EQ(clockTextExact(c.first), c.second) << c.first;
    EXPECT_EQ(secondsText(0.25), "0.25");
    EXPECT_EQ(secondsText(12.5), "12.5");

    RecordingInfo info;
    info.name = "mix.wav";
    // Longer than the 0.7 s of windows in the report: the first line takes the length from the
    // recording's info.
    info.seconds = 30;
    const PhaseReport report = reportOf({0.9, -0.5, -0.5, -0.5, -0.5, -0.5, 0.9});
    const std::vector<std::string> lines = phaseSummaryLines(info, report, reportMoment(report));
    // The lower bound guards the access to lines[1] below.
    ASSERT_GE(lines.size(), 3u);
    ASSERT_LE(lines.size(), 5u);
    // Found at position 0, so the line begins with it.
    EXPECT_EQ(lines[0].find("mix.wav: 0:30.0"), 0u) << lines[0];
    EXPECT_NE(lines[1].find("1 passage below -0.30 for 0.5 s or more; worst 0:00.1 to 0:00.6"),
              std::string::npos)
        << lines[1];
    // The passage runs from 0.1 to 0.6 s, and its middle is 0.35 s.
    EXPECT_NE(lines.back().find("charts at 0:00.35, the middle of the worst passage"), std::string::npos)
        << lines.back();
}

TEST(PhaseTimeline, ColumnsGatherTheirWindows) {
    // 100 windows into 30 columns: each window lands once, the low one where it lies.
    PhaseTimeline timeline(30, 10.0);
    std::vector<double> c(100, 0.5);
    // Window 55 starts at 5.5 s; a column covers a third of a second, so it lands in column 16,
    // from 5.33 to 5.67 s.
    c[55] = -0.9;
    for (const PhaseWindow& w : windowsOf(c))
        timeline.add(w);
    ASSERT_EQ(timeline.columns(), 30);
    int windows = 0;
    for (int i = 0; i < timeline.columns(); ++i) {
        windows += timeline.column(i).windows;
        // 100 / 30 is 3.33, so columns take three or four windows, and the sum of 100 shows that
        // none is lost or counted twice.
        EXPECT_GE(timeline.column(i).windows, 3);
    }
    EXPECT_EQ(windows, 100);
    EXPECT_DOUBLE_EQ(timeline.column(16).lowestCorrelation, -0.9);
    // A short file has no more columns than windows.
    EXPECT_EQ(PhaseTimeline(1800, 2.05).columns(), 21);
    EXPECT_EQ(PhaseTimeline(1800, 0).columns(), 1);
    EXPECT_DOUBLE_EQ(timeline.position(2.5), 0.25);
    // A time past the end is held at the right edge.
    EXPECT_DOUBLE_EQ(timeline.position(11), 1.0);
}

TEST(PhaseTimeline, HalfASecondOutOfPhaseIsRedAtAnyLength) {
    // Five windows at -1 amid +0.6 material: each column pools up to 200 windows in ten hours,
    // and the foot still gets the passage's own colour.
    for (double seconds : {10.0, 600.0, 3600.0, 36000.0}) {
        SCOPED_TRACE(seconds);
        std::vector<double> c(static_cast<size_t>(seconds * 10), 0.6);
        // Two thirds in, moved on by three windows. At ten hours a column pools 200 windows and
        // all five fall into column 1200; their mean with the rest would be about 0.56, nowhere
        // near red, so the colour has to come from the lowest value.
        const size_t at = c.size() * 2 / 3 + 3;
        for (size_t i = at; i < at + 5; ++i)
            c[i] = -1.0;
        PhaseTimeline timeline(1800, seconds);
        for (const PhaseWindow& w : windowsOf(c))
            timeline.add(w);
        int red = 0;
        for (int i = 0; i < timeline.columns(); ++i) {
            const TimelineColumn& column = timeline.column(i);
            if (!column.hasLowest) continue;
            const Rgb colour = correlationColour(column.lowestCorrelation);
            // The comparison adds 1 for a red column and 0 for any other.
            red += colour.r > 180 && colour.g < 80;
        }
        EXPECT_GE(red, 1);
        EXPECT_LE(red, 5); // never wider than the passage itself at one window a column
    }
}

TEST(PhaseTimeline, ColoursAndTicks) {
    const Rgb red = correlationColour(-1), yellow = correlationColour(0), green = correlationColour(1);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 80);
    EXPECT_GT(yellow.r, 200);
    EXPECT_GT(yellow.g, 200);
    EXPECT_GT(green.g, 150);
    EXPECT_LT(green.r, 80);
    // Values outside -1 to 1 are clamped, and NaN gets the colour of -1.
    EXPECT_EQ(correlationColour(-5).r, red.r);
    EXPECT_EQ(correlationColour(std::nan("")).r, red.r);
    const Rgb halfway = correlationColour(-0.5);
    // Halfway between two colours is their mean, rounded up at a half.
    EXPECT_EQ(halfway.r, (red.r + yellow.r + 1) / 2);

    // The step is the smallest round one that needs no more than 12 for the length: 60 / 5 = 12
    // just fits, while 61 s would take 12.2 and moves on to 10.
    const std::vector<std::pair<double, double>> ticks = {
        {0.5, 0.1}, {30, 5}, {60, 5}, {61, 10}, {3600, 300}, {36000, 3600}, {360000, 36000}};
    for (const auto& t : ticks)
        EXPECT_DOUBLE_EQ(timeTickStep(t.first, 12), t.second) << t.first;
}

} // namespace
