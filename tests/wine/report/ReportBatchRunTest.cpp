// Many files in one run through the real host: a folder and a file give a report folder each,
// two lines per file, one summary across all, and the exit code of the worst file.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/wine/common/HostFiles.h"
#include "tests/wine/common/HostProcess.h"

namespace {

// An int, so that 2 * rate counts frames exactly: 88200 for the two seconds.
const int rate = 44100;
const double pi = 3.141592653589793;

// Two seconds of a chord; `inverted`: the right channel out of phase for the second one.
std::vector<uint8_t> chord(bool inverted) {
    ByteWriter out;
    for (int i = 0; i < 2 * rate; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double s = 0.4 * std::sin(2 * pi * 220 * t) + 0.2 * std::sin(2 * pi * 331 * t);
        // The flip starts at frame 44100, where t is exactly 1. That is the moment the failing
        // line must name as 0:01.0.
        const double r = inverted && t >= 1 ? -s : s;
        out.pcm16(s).pcm16(r);
    }
    return riffImage("WAVE", {{"fmt ", formatBody(1, 2, rate, 16)}, {"data", out.b}});
}

// One run and what it must give. `files` also counts files named in `extra`, so the case with
// broken.wav expects 3.
struct BatchCase {
    std::vector<std::string> extra; // after --report DIR FOLDER
    unsigned long exitCode;
    size_t files;
    const char* summary;
};

TEST(ReportBatchRun, AFolderAndFilesGiveAReportEachAndOneSummary) {
    ScratchFolder folder("report-batch");
    const std::string masters = folder.file("masters");
    ASSERT_TRUE(makeFolder(masters));
    ASSERT_TRUE(writeFile(masters + "\\01 clean.wav", chord(false)));
    // The upper-case extension must be found in the folder as well, while notes.txt must not be
    // counted.
    ASSERT_TRUE(writeFile(masters + "\\02 flipped.WAV", chord(true)));
    ASSERT_TRUE(writeFile(masters + "\\notes.txt", {'h', 'i'}));
    const std::string broken = folder.file("broken.wav");
    ASSERT_TRUE(writeFile(broken, {'n', 'o'}));
    const std::string dir = folder.file("out");
    // The last case holds both a failed rule and an unreadable file and expects 1, not 3: an error
    // outranks a failed rule.
    const std::vector<BatchCase> cases = {
        {{"--no-charts"}, 0, 2, "2 files: 0 passed, 0 failed a rule, 0 errors, 2 checked without rules"},
        {{"--no-charts", "--fail-if", "passage"},
         3,
         2,
         "2 files: 1 passed, 1 failed a rule, 0 errors, 0 checked without rules"},
        {{broken, "--no-charts", "--fail-if", "passage"},
         1,
         3,
         "3 files: 1 passed, 1 failed a rule, 1 errors, 0 checked without rules"},
    };
    // The runs share one output folder, so each must replace the summaries of the run before.
    // Appended rows would break the count of lines in summary.csv.
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.summary);
        std::vector<std::string> args = {"--report", dir, masters};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ::HostRun run = runHost(args, 120000);
        ASSERT_TRUE(run.started) << hostExePath();
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        // Two files give 2 * 2 + 1 = 5 lines, three give 7; the last one is the summary.
        EXPECT_EQ(linesOf(run.out).size(), 2 * c.files + 1) << "a progress and a verdict line each:\n"
                                                            << run.out;
        EXPECT_EQ(countOf(run.out, "verdict  "), c.files) << run.out;
        EXPECT_NE(run.out.find(c.summary), std::string::npos) << run.out;
        EXPECT_TRUE(fileExists(dir + "\\01 clean\\phase-report.json"));
        EXPECT_TRUE(fileExists(dir + "\\02 flipped\\phase-report.json"));
        const std::string csv = readText(dir + "\\summary.csv");
        EXPECT_EQ(countOf(csv, "\n"), c.files + 1) << csv;
        EXPECT_EQ(csv.find("notes"), std::string::npos) << "only recordings from a folder";
        const nlohmann::json json = readJson(dir + "\\summary.json");
        // Stops here if the file did not parse, before the lines below look up keys in it.
        ASSERT_FALSE(json.is_discarded());
        EXPECT_EQ(json["count"], c.files) << json.dump(2);
        if (c.exitCode == 3) {
            EXPECT_NE(run.out.find("02 flipped.WAV: FAIL passage (1 passage, the first at 0:01.0)"),
                      std::string::npos)
                << run.out;
            // Folder and verdict must match in the same entry, so a failure reported for the clean
            // file does not count.
            bool flipped = false;
            for (const auto& entry : json["files"])
                flipped = flipped || (entry["folder"] == "02 flipped" && entry["verdict"] == "fail");
            EXPECT_TRUE(flipped) << json.dump(2);
        }
        if (c.exitCode == 1) {
            bool error = false;
            // The && looks up "error" only in entries whose verdict is an error; the others need
            // not have that key.
            for (const auto& entry : json["files"])
                error = error || (entry["verdict"] == "error" && entry["error"].is_string());
            EXPECT_TRUE(error) << json.dump(2);
            EXPECT_NE(csv.find("not a WAV file"), std::string::npos) << csv;
        }
    }
    // With the charts: each file's four at its own moment, through the module loaded for it.
    const ::HostRun charts = runHost({"--report", dir, masters}, 120000);
    EXPECT_EQ(0u, charts.exitCode) << charts.out << charts.err;
    // 1.5 s is the middle of the flipped second, which runs from 1 to 2 s.
    EXPECT_TRUE(fileExists(dir + "\\02 flipped\\at-1.5s-polar-linear.png")) << charts.out;
    EXPECT_TRUE(fileExists(dir + "\\01 clean\\phase-report.png"));
    // Drawing charts adds no lines: two files still give 2 * 2 + 1.
    EXPECT_EQ(linesOf(charts.out).size(), 5u) << charts.out;
}

} // namespace
