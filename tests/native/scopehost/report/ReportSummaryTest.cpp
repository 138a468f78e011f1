// The summary of many files: a folder name for each that no other takes, CSV cells that stay
// cells, and rows and entries for a report and for an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scopehost/report/ReportSummary.h"

namespace {

TEST(ReportSummary, EachFileGetsAFolderOfItsOwn) {
    const std::vector<std::string> files = {"a/mix.wav",    "b/mix.wav",  "MIX.WAV", "c\\take.rf64",
                                            "noext",        ".wav",       "dir/",    "x/..",
                                            "two.dots.wav", "mix (2).wav"};
    const std::vector<std::string> want = {"mix",  "mix (2)", "MIX (3)", "take",     "noext",
                                           ".wav", "dir",     "file",    "two.dots", "mix (2) (2)"};
    EXPECT_EQ(reportFolderNames(files), want);
    const std::vector<std::string> formats = {"song.flac", "song.mp3", "other.wav", "x/song.mp3"};
    const std::vector<std::string> kept = {"song.flac", "song.mp3", "other", "song.mp3 (2)"};
    EXPECT_EQ(reportFolderNames(formats), kept) << "the extension tells the formats apart";
}

TEST(ReportSummary, CsvCellsAndRows) {
    EXPECT_EQ(csvCell("plain"), "plain");
    EXPECT_EQ(csvCell("a,b"), "\"a,b\"");
    EXPECT_EQ(csvCell("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvCell("two\nlines"), "\"two\nlines\"");

    SummaryEntry broken;
    broken.file = "bad, really.wav";
    broken.folder = "bad, really";
    broken.failed = true;
    broken.error = "not a WAV file";
    const std::string header = summaryCsvHeader(), row = summaryCsvRow(broken);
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
    EXPECT_EQ(row.rfind("\"bad, really.wav\",\"bad, really\",error,", 0), 0u) << row;
    EXPECT_NE(summaryJsonEntry(broken, true).find("\"verdict\": \"error\", \"error\": \"not a WAV file\""),
              std::string::npos);

    PhaseReport report;
    report.finish();
    RecordingInfo info;
    info.seconds = 1.5;
    ReportVerdict verdict;
    verdict.rules = {"passage"};
    SummaryEntry ok;
    ok.file = "ok.wav";
    ok.folder = "ok";
    ok.info = &info;
    ok.report = &report;
    ok.verdict = &verdict;
    EXPECT_EQ(cells(summaryCsvRow(ok)), cells(header)) << summaryCsvRow(ok);
    EXPECT_EQ(summaryVerdict(ok), "pass");
    verdict.failures.push_back({"passage", "1 passage, the first at 0:01.0"});
    EXPECT_EQ(summaryVerdict(ok), "fail");
    EXPECT_NE(summaryCsvRow(ok).find("passage (1 passage"), std::string::npos);
    EXPECT_NE(summaryJsonEntry(ok, false).find("\"failed_rules\": [{\"rule\": \"passage\""),
              std::string::npos);
    EXPECT_EQ(
        summaryJsonStart() + summaryJsonEnd(0, 0, 0, 0),
        "{\n  \"files\": [],\n  \"count\": 0,\n  \"passed\": 0,\n  \"failed\": 0,\n  \"errors\": 0\n}\n");
}

} // namespace
