// The moments a report pictures: its worst passages up to the bound, in time order, else the
// loudest moment or the one asked for; their names and the line each picture carries; and the
// JSON's list of them.
#include "scopehost/report/ChartMoments.h"
#include "scopehost/report/PhaseReportText.h"
#include "tests/native/scopehost/report/ReportSignals.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Windows of 0.1 s with these correlations (99: silence), each audible one as loud as its index.
PhaseReport reportOf(const std::vector<double>& correlations) {
    PhaseReport report;
    for (size_t i = 0; i < correlations.size(); ++i)
        // Equal lowest correlations tie exactly where their windows are equally loud.
        report.add(reportsignals::windowOf(static_cast<int64_t>(i), correlations[i],
                                           correlations[i] < -0.8 ? 0.5 : 0.01 * static_cast<double>(i + 1)));
    report.finish();
    return report;
}

// Passages of five windows each, at 0.5 s steps of 1 s: lowest -0.6, -0.9, -0.5, -0.9 by time.
std::vector<double> fourPassages() {
    std::vector<double> c;
    for (double lowest : {-0.6, -0.9, -0.5, -0.9}) {
        c.insert(c.end(), {0.5, 0.5, 0.5, 0.5, 0.5});
        c.insert(c.end(), {-0.4, -0.4, lowest, -0.4, -0.4});
    }
    c.push_back(0.5);
    return c;
}

struct MomentCase {
    const char* what;
    ChartMomentChoice choice;
    std::vector<std::string> prefixes;
    std::vector<int> passages;
};

TEST(ChartMoments, TheWorstPassagesUpToTheBoundInTimeOrder) {
    const PhaseReport report = reportOf(fourPassages());
    ASSERT_EQ(4u, report.passages().size());
    // Ranked by the lowest correlation, equals by time: 2, 4, 1, 3.
    EXPECT_EQ((std::vector<size_t>{1, 3, 0, 2}), passagesByRank(report.passages()));
    auto choice = [](int bound, double at, const char* name) {
        ChartMomentChoice c;
        c.passageCharts = bound;
        c.askedSeconds = at;
        c.name = name;
        return c;
    };
    const std::vector<MomentCase> cases = {
        {"the default takes all four", {}, {"at-0.75s", "at-1.75s", "at-2.75s", "at-3.75s"}, {1, 2, 3, 4}},
        {"two: the two at -0.9", choice(2, -1, ""), {"at-1.75s", "at-3.75s"}, {2, 4}},
        {"three: and the -0.6", choice(3, -1, ""), {"at-0.75s", "at-1.75s", "at-3.75s"}, {1, 2, 4}},
        {"one: the first of the equals", choice(1, -1, ""), {"at-1.75s"}, {2}},
        {"0 is the worst alone, as one", choice(0, -1, ""), {"at-1.75s"}, {2}},
        {"one moment takes the name given", choice(0, -1, "mine"), {"mine"}, {2}},
        {"several put it first", choice(2, -1, "mine"), {"mine-at-1.75s", "mine-at-3.75s"}, {2, 4}},
        {"a moment asked for is the only one", choice(8, 12.25, ""), {"at-12.25s"}, {0}},
        {"... named as asked", choice(8, 0.2, "take"), {"take"}, {0}},
    };
    for (const MomentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ChartMoment> moments = chartMoments(report, c.choice);
        ASSERT_EQ(c.prefixes.size(), moments.size());
        for (size_t i = 0; i < moments.size(); ++i) {
            EXPECT_EQ(c.prefixes[i], moments[i].prefix);
            EXPECT_EQ(c.passages[i], moments[i].passage);
        }
    }
}

TEST(ChartMoments, EachPictureSaysWhatItShows) {
    const std::vector<ChartMoment> moments = chartMoments(reportOf(fourPassages()), {});
    ASSERT_EQ(4u, moments.size());
    EXPECT_EQ("0:01.75, passage 2 of 4, 0:01.5 to 0:02.0 (lowest -0.90)", chartMomentText(moments[1]));
    EXPECT_EQ("0:00.75, passage 1 of 4, 0:00.5 to 0:01.0 (lowest -0.60)", chartMomentText(moments[0]));

    // Without passages: the loudest moment (the middle of the loudest window), or the start of
    // a silent file; a moment asked for says so.
    const std::vector<ChartMoment> loudest = chartMoments(reportOf({0.5, 0.5, 0.5, 0.5}), {});
    ASSERT_EQ(1u, loudest.size());
    EXPECT_EQ("at-0.35s", loudest[0].prefix);
    EXPECT_EQ("0:00.35, the loudest moment", chartMomentText(loudest[0]));
    const std::vector<ChartMoment> silent = chartMoments(reportOf({99, 99}), {});
    ASSERT_EQ(1u, silent.size());
    EXPECT_EQ("0:00.0, the start (the file is silent)", chartMomentText(silent[0]));
    ChartMomentChoice asked;
    asked.askedSeconds = 64.0004;
    const std::vector<ChartMoment> at = chartMoments(reportOf(fourPassages()), asked);
    ASSERT_EQ(1u, at.size());
    EXPECT_EQ("1:04.0, as asked", chartMomentText(at[0]));
    EXPECT_EQ("at-64.0s", at[0].prefix);
}

TEST(ChartMoments, TheJsonListsEachMomentWithItsPictures) {
    RecordingInfo info;
    info.name = "mix.wav";
    const nlohmann::json json = nlohmann::json::parse(
        phaseReportJson(info, reportOf(fourPassages()), 1.75, {"phase-report.json"}, ReportVerdict(),
                        {{1.75, 2, {"at-1.75s-polar-linear.png"}}, {12.5, 0, {"a.png", "b.png"}}}));
    const nlohmann::json charts = nlohmann::json::parse(R"([
        {"at_s": 1.75, "passage": 2, "pictures": ["at-1.75s-polar-linear.png"]},
        {"at_s": 12.5, "passage": null, "pictures": ["a.png", "b.png"]}])");
    EXPECT_EQ(json["charts"], charts);
    EXPECT_EQ(json["files"], nlohmann::json({"phase-report.json"}));
    const nlohmann::json none = nlohmann::json::parse(phaseReportJson(info, reportOf({0.5}), 0.0, {}));
    EXPECT_EQ(none["charts"], nlohmann::json::array());
    EXPECT_EQ(none["files"], nlohmann::json::array());
}

} // namespace
