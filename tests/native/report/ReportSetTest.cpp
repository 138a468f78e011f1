// The previous set of a report's folder, found from its JSON parsed whole: sets of 10 to 1,000,000
// names, names with quotes and escapes, names outside the folder refused, and text that is no
// report's JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "report/ReportSet.h"

namespace {

TEST(ReportSet, TheEarlierSetOfAnySize) {
    for (const size_t count : {10u, 1000u, 100000u, 1000000u}) {
        nlohmann::ordered_json json;
        json["file"] = "mix.wav";
        json["passages"] = nlohmann::json::array();
        std::vector<std::string> names;
        for (size_t i = 0; i < count; ++i)
            names.push_back("at-" + std::to_string(i) + ".0s-polar-linear.png");
        json["files"] = names;
        json["delay_ms"] = nullptr;
        const std::vector<std::string> found = earlierSetNames(json.dump(2));
        ASSERT_EQ(found.size(), count);
        EXPECT_EQ(found.front(), names.front());
        EXPECT_EQ(found.back(), names.back());
    }
}

TEST(ReportSet, OnlyNamesWithinTheFolder) {
    const std::string text = R"({"files": ["phase-report.csv", "say \"hi\".png", "tab\there.png", "../up.png",
        "/etc/passwd", "a\\b.png", ".", "..", "", 3, null, "\u00e9t\u00e9.png"], "charts": []})";
    const std::vector<std::string> want = {"phase-report.csv", "say \"hi\".png", "tab\there.png",
                                           "\xc3\xa9t\xc3\xa9.png"};
    EXPECT_EQ(earlierSetNames(text), want);
}

TEST(ReportSet, NoSetInTextThatIsNoReport) {
    for (const char* text : {"", "{", "[\"phase-report.csv\"]", "{\"files\": \"phase-report.csv\"}",
                             "{\"files\": [\"a.png\"", "not json"})
        EXPECT_TRUE(earlierSetNames(text).empty()) << text;
    EXPECT_TRUE(ofAReportSet("phase-report.png"));
    EXPECT_TRUE(ofAReportSet("at-1.5s-lissajous-mid-side.png"));
    EXPECT_FALSE(ofAReportSet("summary.json"));
}

} // namespace
