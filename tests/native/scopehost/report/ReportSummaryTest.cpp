// The summary of many files: a folder name for each that no other takes, CSV cells that stay
// cells, and rows and entries for a report and for an error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "scopehost/report/ReportSummary.h"

namespace {

TEST(ReportSummary, EachFileGetsAFolderOfItsOwn) {
    // Names are compared without regard to case but keep their own spelling, so MIX.WAV becomes
    // "MIX (3)" after mix and mix (2). Both slashes separate folders, a trailing one is dropped,
    // ".." falls back to "file", and only the last extension goes. The last input's own stem, "mix
    // (2)", is already taken, so it gets a second number.
    const std::vector<std::string> files = {"a/mix.wav",    "b/mix.wav",  "MIX.WAV", "c\\take.rf64",
                                            "noext",        ".wav",       "dir/",    "x/..",
                                            "two.dots.wav", "mix (2).wav"};
    const std::vector<std::string> want = {"mix",  "mix (2)", "MIX (3)", "take",     "noext",
                                           ".wav", "dir",     "file",    "two.dots", "mix (2) (2)"};
    EXPECT_EQ(reportFolderNames(files), want);
    // Equal stems with different extensions keep the extension instead of a number; the second
    // song.mp3 still needs one.
    const std::vector<std::string> formats = {"song.flac", "song.mp3", "other.wav", "x/song.mp3"};
    const std::vector<std::string> kept = {"song.flac", "song.mp3", "other", "song.mp3 (2)"};
    EXPECT_EQ(reportFolderNames(formats), kept) << "the extension tells the formats apart";
}

TEST(ReportSummary, CsvCellsAndRows) {
    EXPECT_EQ(csvCell("plain"), "plain");
    EXPECT_EQ(csvCell("a,b"), "\"a,b\"");
    // Inner quotes are doubled and the whole cell is wrapped in quotes.
    EXPECT_EQ(csvCell("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvCell("two\nlines"), "\"two\nlines\"");

    SummaryEntry broken;
    // The comma forces quoting in both name cells, so a row that left it bare would have too many
    // cells.
    broken.file = "bad, really.wav";
    broken.folder = "bad, really";
    broken.failed = true;
    broken.error = "not a WAV file";
    const std::string header = summaryCsvHeader(), row = summaryCsvRow(broken);
    // Counts the commas outside quotes, plus one. A doubled quote flips the state twice and so
    // leaves it unchanged.
    auto cells = [](const std::string& line) {
        size_t n = 1;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) ++n;
        }
        return n;
    };
    EXPECT_EQ(cells(row), cells(header)) << row;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(row.rfind("\"bad, really.wav\",\"bad, really\",error,", 0), 0u) << row;
    const nlohmann::json brokenEntry = nlohmann::json::parse(summaryJsonEntry(broken, true));
    EXPECT_EQ(brokenEntry["verdict"], "error");
    EXPECT_EQ(brokenEntry["error"], "not a WAV file");

    PhaseReport report;
    report.finish();
    RecordingInfo info;
    info.seconds = 1.5;
    ReportVerdict verdict;
    verdict.rules = {"passage"};
    SummaryEntry ok;
    ok.file = "ok.wav";
    ok.folder = "ok";
    // The entry holds pointers, so info, report and verdict must outlive it.
    ok.info = &info;
    ok.report = &report;
    ok.verdict = &verdict;
    EXPECT_EQ(cells(summaryCsvRow(ok)), cells(header)) << summaryCsvRow(ok);
    EXPECT_EQ(summaryVerdict(ok), "pass");
    // ok points at this verdict, so the added failure turns its result from pass to fail without
    // touching the entry.
    verdict.failures.push_back({"passage", "1 passage, the first at 0:01.0"});
    EXPECT_EQ(summaryVerdict(ok), "fail");
    EXPECT_NE(summaryCsvRow(ok).find("passage (1 passage"), std::string::npos);
    const nlohmann::json okEntry = nlohmann::json::parse(summaryJsonEntry(ok, true));
    EXPECT_EQ(okEntry["failed_rules"][0]["rule"], "passage");
    // The row built from the entry's JSON must equal the one built from the structs.
    EXPECT_EQ(summaryCsvRow(summaryEntryJson(ok)), summaryCsvRow(ok))
        << "a merged summary's rows are the same";
}

TEST(ReportSummary, CountsEveryVerdictApart) {
    SummaryCounts counts;
    for (const char* verdict : {"pass", "fail", "fail", "error", "checked", "checked", "checked"})
        counts.add(verdict);
    // Start and end alone must already form a complete document with an empty list.
    const nlohmann::json end = nlohmann::json::parse(summaryJsonStart() + summaryJsonEnd(SummaryCounts()));
    EXPECT_EQ(end["files"], nlohmann::json::array());
    EXPECT_EQ(end["count"], 0);
    // One entry is written but count is 7: the totals come from the counts handed to the end, not
    // from the entries.
    const nlohmann::json json = nlohmann::json::parse(
        summaryJsonStart() + summaryJsonEntry(nlohmann::ordered_json{{"verdict", "pass"}}, true) +
        summaryJsonEnd(counts));
    EXPECT_EQ(json["count"], 7);
    EXPECT_EQ(json["passed"], 1);
    EXPECT_EQ(json["failed"], 2);
    EXPECT_EQ(json["errors"], 1);
    EXPECT_EQ(json["checked_without_rules"], 3);
    EXPECT_EQ(summaryCountsText(counts),
              "7 files: 1 passed, 2 failed a rule, 1 errors, 3 checked without rules");
    // An error outranks failed rules: with both present the code is 1, not 3.
    EXPECT_EQ(summaryExitCode(counts), 1);
    SummaryCounts ruled;
    ruled.add("pass");
    ruled.add("fail");
    EXPECT_EQ(summaryExitCode(ruled), 3);
    SummaryCounts plain;
    plain.add("checked");
    EXPECT_EQ(summaryExitCode(plain), 0) << "no rule given: no rule failed";
}

} // namespace
