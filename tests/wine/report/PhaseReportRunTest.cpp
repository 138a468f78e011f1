// The phase report through the real host program: a generated mix of known sections gives its
// passage, its correlations, a timeline and the four charts at the passage; bad input is
// refused in one line.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scopehost/app/TimelinePicture.h"
#include "scopehost/hostlib/Snapshot.h"
#include "tests/wine/common/HostFiles.h"
#include "tests/wine/common/HostProcess.h"

namespace {

const int rate = 44100;
const double pi = 3.141592653589793;

// Mono 0-10 s, out of phase 10-15 s, two independent noises 15-25 s, a pan from left to right
// 25-30 s: 16-bit stereo.
std::vector<uint8_t> sectionsMix() {
    ByteWriter samples;
    uint32_t a = 1, b = 2024;
    auto noise = [](uint32_t& s) {
        s = s * 1664525u + 1013904223u;
        return ((s >> 8) * (2.0 / 16777216.0) - 1.0) * 0.5;
    };
    for (int i = 0; i < 30 * rate; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double s = 0.4 * std::sin(2 * pi * 220 * t) + 0.2 * std::sin(2 * pi * 331 * t);
        double l = s, r = s;
        if (t >= 10 && t < 15) {
            r = -s;
        } else if (t >= 15 && t < 25) {
            l = noise(a);
            r = noise(b);
        } else if (t >= 25) {
            const double p = (t - 25) / 5 * pi / 2;
            l = std::cos(p) * s;
            r = std::sin(p) * s;
        }
        samples.pcm16(l).pcm16(r);
    }
    return riffImage("WAVE", {{"fmt ", formatBody(1, 2, rate, 16)}, {"data", samples.b}});
}

struct CsvRow {
    double time = 0;
    bool hasCorrelation = false;
    double correlation = 0;
    std::vector<std::string> fields;
};

std::vector<CsvRow> readCsv(const std::string& text, std::string& header) {
    std::vector<CsvRow> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, header);
    while (std::getline(in, line)) {
        CsvRow row;
        std::string field;
        std::istringstream cells(line);
        while (std::getline(cells, field, ','))
            row.fields.push_back(field);
        if (line.back() == ',') row.fields.push_back("");
        row.time = std::atof(row.fields[0].c_str());
        row.hasCorrelation = !row.fields[1].empty();
        row.correlation = std::atof(row.fields[1].c_str());
        rows.push_back(row);
    }
    return rows;
}

// The mean correlation of the windows from `from` to `to` seconds.
double meanCorrelation(const std::vector<CsvRow>& rows, double from, double to) {
    double sum = 0;
    int n = 0;
    for (const CsvRow& r : rows)
        if (r.time >= from - 1e-9 && r.time < to - 1e-9 && r.hasCorrelation) {
            sum += r.correlation;
            ++n;
        }
    return n ? sum / n : NAN;
}

// Every number under `key` anywhere in the parsed JSON, in order.
void collectNumbers(const nlohmann::json& j, const std::string& key, std::vector<double>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == key && it->is_number()) out.push_back(it->get<double>());
            collectNumbers(*it, key, out);
        }
    } else if (j.is_array()) {
        for (const auto& item : j)
            collectNumbers(item, key, out);
    }
}

std::vector<double> jsonNumbers(const std::string& text, const std::string& key) {
    std::vector<double> out;
    collectNumbers(nlohmann::json::parse(text, nullptr, false), key, out);
    return out;
}

// The row of a lane that has the most pixels of the gate's dashes across the plot, and how many.
struct DashedRow {
    int dy = -1;
    int pixels = 0;
};
DashedRow mostDashedRow(const DecodedImage& image, TimelineLane lane) {
    DashedRow best;
    for (int dy = 0; dy < timelineLaneHeight; ++dy) {
        int n = 0;
        for (int x = timelinePlotLeft; x < timelinePlotRight; ++x)
            n += (image.at(x, timelineLaneTop(lane) + dy) & 0xFFFFFF) == 0xE0E0E0;
        if (n > best.pixels) best = {dy, n};
    }
    return best;
}

class PhaseReportRun : public ::testing::Test {
  protected:
    GdiplusScope gdiplus;
};

TEST_F(PhaseReportRun, SectionsOfAMixGiveOnePassageAndTheirCorrelations) {
    ScratchFolder folder("phase-report");
    const std::string wav = folder.file("sections.wav");
    ASSERT_TRUE(writeFile(wav, sectionsMix()));
    const std::string dir = folder.file("report");
    const ::HostRun run = runHost({"--wav", wav, "--report", dir}, 120000);
    ASSERT_TRUE(run.started) << hostExePath();
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;

    // The CSV: 300 windows of 0.1 s, each section's correlation.
    std::string header;
    const std::vector<CsvRow> rows = readCsv(readText(dir + "\\phase-report.csv"), header);
    EXPECT_EQ(header, "time_s,correlation,balance_db,width,peak_left_dbfs,peak_right_dbfs,mono_loss_db,"
                      "delay_ms,low_correlation,mid_correlation,high_correlation,mono_lu");
    ASSERT_EQ(rows.size(), 300u);
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].fields.size(), 12u) << i;
        EXPECT_NEAR(rows[i].time, 0.1 * i, 1e-6);
        EXPECT_TRUE(rows[i].hasCorrelation) << rows[i].time;
    }
    EXPECT_GT(meanCorrelation(rows, 0, 10), 0.999);
    EXPECT_LT(meanCorrelation(rows, 10, 15), -0.999);
    EXPECT_NEAR(meanCorrelation(rows, 15, 25), 0.0, 0.05);
    EXPECT_GT(meanCorrelation(rows, 25.5, 29.5), 0.99);
    EXPECT_EQ(rows[125].fields[6], "-120.00") << "the out-of-phase mono sum cancels";
    EXPECT_EQ(rows[50].fields[6], "0.00") << "mono loses nothing";

    // The JSON: exactly one passage, 10.0 to 15.0 s within a window.
    const std::string json = readText(dir + "\\phase-report.json");
    const std::vector<double> starts = jsonNumbers(json, "start_s"), ends = jsonNumbers(json, "end_s");
    ASSERT_EQ(starts.size(), 1u) << json;
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(starts[0], 10.0, 0.1);
    EXPECT_NEAR(ends[0], 15.0, 0.1);
    EXPECT_NEAR(jsonNumbers(json, "length_s").at(0), 30.0, 1e-6);
    EXPECT_NEAR(jsonNumbers(json, "sample_rate").at(0), 44100, 0);
    EXPECT_NEAR(jsonNumbers(json, "lowest_correlation").at(0), -1.0, 1e-3);

    // The timeline: green, red and yellow where the sections are, a quarter down the band
    // (clear of the curve at +1, 0 and -1).
    DecodedImage timeline;
    ASSERT_TRUE(decodeImage(dir + "\\phase-report.png", timeline));
    ASSERT_EQ(timeline.width, timelineWidth);
    ASSERT_EQ(timeline.height, timelineHeight);
    const int y = timelineBandTop + timelineBandHeight / 4;
    auto colourAt = [&](double seconds) {
        const int x = timelinePlotLeft + static_cast<int>(seconds / 30 * timelinePlotWidth());
        return timeline.at(x, y) & 0xFFFFFF;
    };
    auto r = [](uint32_t c) { return static_cast<int>(c >> 16); };
    auto g = [](uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); };
    EXPECT_TRUE(g(colourAt(5)) > 150 && r(colourAt(5)) < 90) << std::hex << colourAt(5);
    EXPECT_TRUE(r(colourAt(12.5)) > 200 && g(colourAt(12.5)) < 90) << std::hex << colourAt(12.5);
    EXPECT_TRUE(r(colourAt(20)) > 200 && g(colourAt(20)) > 180) << std::hex << colourAt(20);
    EXPECT_TRUE(g(colourAt(27.5)) > 150 && r(colourAt(27.5)) < 90) << std::hex << colourAt(27.5);
    // The lanes: the low band green above its middle in mono, red below it out of phase; the
    // inverted mono loss past its scale (the white mark at the foot); the level's bar at its foot.
    auto laneAt = [&](TimelineLane lane, double seconds, int dy) {
        const int x = timelinePlotLeft + static_cast<int>(seconds / 30 * timelinePlotWidth());
        return timeline.at(x, timelineLaneTop(lane) + dy) & 0xFFFFFF;
    };
    const int mid = timelineLaneHeight / 2, foot = timelineLaneHeight - 1;
    EXPECT_TRUE(g(laneAt(lowBandLane, 5, mid - 4)) > 150 && r(laneAt(lowBandLane, 5, mid - 4)) < 90);
    EXPECT_TRUE(r(laneAt(lowBandLane, 12.5, mid + 4)) > 200 && g(laneAt(lowBandLane, 12.5, mid + 4)) < 90);
    EXPECT_EQ(laneAt(lowBandLane, 5, mid + 4), laneAt(lowBandLane, 5, foot)) << "nothing below 0 in mono";
    const uint32_t past = laneAt(monoLossLane, 12.5, foot); // white under the passage's shade
    EXPECT_TRUE(r(past) > 240 && g(past) > 170 && (past & 0xFF) > 170) << std::hex << past;
    EXPECT_EQ(laneAt(monoLossLane, 5, mid + 4), laneAt(monoLossLane, 5, foot)) << "mono loses nothing";
    EXPECT_NE(laneAt(levelLane, 5, foot - 2), laneAt(levelLane, 5, 2)) << "a bar from the foot up";
    // The level lane fits the file, 0 down to -24 dBFS: the mono section's -10 dBFS RMS bar starts
    // some 10/24 of the lane down, not in a stripe at its top; the default gate (-70) lies below
    // the floor and is not dashed across it.
    const uint32_t levelBar = laneAt(levelLane, 6.3, foot - 2);
    int barTop = 0;
    while (barTop < foot && laneAt(levelLane, 6.3, barTop) != levelBar)
        ++barTop;
    EXPECT_NEAR(barTop, 10.0 / 24 * timelineLaneHeight, 1.5);
    EXPECT_LT(mostDashedRow(timeline, levelLane).pixels, 20);

    // The four charts at the passage's middle: out of phase, so the Left/Right dots fall.
    const char* charts[4] = {"lissajous-left-right.png", "lissajous-mid-side.png", "polar-linear.png",
                             "polar-circular.png"};
    DecodedImage images[4];
    for (int k = 0; k < 4; ++k) {
        const std::string path = dir + "\\at-12.5s-" + charts[k];
        ASSERT_TRUE(decodeImage(path, images[k])) << path << "\n" << run.out;
    }
    const GreenMarkers lr = findGreenMarkers(images[0]), ms = findGreenMarkers(images[1]);
    EXPECT_GT(lr.count, 100);
    EXPECT_GT(lr.correlation, 0.98) << "x = right, y = left (downwards): L = -R falls to the left";
    EXPECT_LT(ms.sdY, 0.02 * images[1].height) << "mid 0: a horizontal line";

    // The summary: three to five lines at the end naming the passage and the moment.
    const std::vector<std::string> lines = linesOf(run.out);
    size_t first = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("sections.wav: 0:30.0, correlation") != std::string::npos) first = i;
    ASSERT_LT(first, lines.size()) << run.out;
    EXPECT_GE(lines.size() - first, 3u);
    EXPECT_LE(lines.size() - first, 5u);
    EXPECT_NE(run.out.find("1 passage below -0.30 for 0.5 s or more; worst 0:10.0 to 0:15.0"),
              std::string::npos)
        << run.out;
    EXPECT_NE(lines.back().find("charts at 0:12.5, the middle of the worst passage"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("x real time)"), std::string::npos) << run.out;
}

// Silence with NaN and infinities in a float file, and a stereo file with one side silent:
// measures or empty cells, never a passage, and the charts at the loudest moment.
TEST_F(PhaseReportRun, SilenceBadSamplesAndOneSideMakeNoPassage) {
    ScratchFolder folder("phase-report-odd");
    ByteWriter odd;
    for (int i = 0; i < rate; ++i) {
        float l = 0, r = 0;
        if (i % 97 == 0) l = NAN;
        if (i % 89 == 0) r = -INFINITY;
        if (i >= rate / 2) l = static_cast<float>(0.5 * std::sin(2 * pi * 440 * i / rate)); // one side
        odd.f32(l).f32(r);
    }
    const std::string wav = folder.file("odd.wav");
    ASSERT_TRUE(writeFile(wav, riffImage("WAVE", {{"fmt ", formatBody(3, 2, rate, 32)}, {"data", odd.b}})));
    const std::string dir = folder.file("report");
    const ::HostRun run = runHost({"--wav", wav, "--report", dir}, 120000);
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
    std::string header;
    const std::vector<CsvRow> rows = readCsv(readText(dir + "\\phase-report.csv"), header);
    ASSERT_EQ(rows.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(rows[i].hasCorrelation) << "silence: " << rows[i].time;
        EXPECT_EQ(rows[i].fields[4], "-120.00");
    }
    for (int i = 5; i < 10; ++i) {
        ASSERT_TRUE(rows[i].hasCorrelation) << rows[i].time;
        EXPECT_EQ(rows[i].correlation, 0.0) << "one side: nothing to correlate";
        EXPECT_EQ(rows[i].fields[6], "0.00") << "one side: nothing cancels";
    }
    const std::string json = readText(dir + "\\phase-report.json");
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << json;
    EXPECT_EQ(parsed["passages"], nlohmann::json::array()) << json;
    EXPECT_NE(run.out.find("the loudest moment"), std::string::npos) << run.out;
    EXPECT_TRUE(fileExists(dir + "\\phase-report.png"));

    // A threshold above 0 makes the one-sided half a passage; a moment, a name and a gate the
    // user gives are kept, the gate dashed across the level lane where it lies: the one-sided
    // half's -12 dBFS RMS fits 0 to -24 dBFS, so a -20 dBFS gate lies five sixths down.
    const ::HostRun strict = runHost({"--wav", wav, "--report", dir, "--phase-threshold", "0.5", "--at",
                                      "0.2", "--name", "mine", "--gate", "-20"},
                                     120000);
    ASSERT_EQ(0u, strict.exitCode) << strict.out << strict.err;
    const std::string strictJson = readText(dir + "\\phase-report.json");
    EXPECT_EQ(jsonNumbers(strictJson, "start_s"), std::vector<double>{0.5}) << strictJson;
    EXPECT_EQ(jsonNumbers(strictJson, "end_s"), std::vector<double>{1.0});
    EXPECT_TRUE(fileExists(dir + "\\mine-polar-linear.png")) << strict.out;
    EXPECT_NE(strict.out.find("charts at 0:00.2, as asked"), std::string::npos) << strict.out;
    DecodedImage timeline;
    ASSERT_TRUE(decodeImage(dir + "\\phase-report.png", timeline));
    const DashedRow gate = mostDashedRow(timeline, levelLane);
    EXPECT_NEAR(gate.dy, 20.0 / 24 * timelineLaneHeight, 1);
    EXPECT_GT(gate.pixels, timelinePlotWidth() / 6) << "dashes across the plot, tinted where the passage is";
}

struct BadReport {
    std::vector<std::string> args;
    unsigned long exitCode;
    const char* message;
};

TEST_F(PhaseReportRun, BadArgumentsAreRefusedInOneLine) {
    ScratchFolder folder("phase-report-bad");
    const std::string notWav = folder.file("not.wav");
    ASSERT_TRUE(writeFile(notWav, {'h', 'e', 'l', 'l', 'o'}));
    const std::string dir = folder.file("out");
    const std::vector<BadReport> cases = {
        {{"--report", dir}, 2, "--report needs a recording: --wav FILE"},
        {{"--wav", notWav, "--report", dir, "--live"}, 2, "--report cannot go with --live"},
        {{"--wav", notWav, "--report", dir, "--snapshot", dir}, 2, "leave out --snapshot"},
        {{"--wav", notWav, "--report", dir, "--phase-threshold", "-1.5"}, 2, "--phase-threshold takes"},
        {{"--wav", notWav, "--report", dir, "--phase-min-seconds", "abc"}, 2, "--phase-min-seconds takes"},
        {{"--wav", notWav, "--phase-threshold", "-0.5"}, 2, "go with --report"},
        {{"--wav", notWav, "--fail-if", "passage"}, 2, "go with --report"},
        {{"--wav", notWav, "--no-charts"}, 2, "go with --report"},
        {{"--wav", notWav, "--passage-charts", "2"}, 2, "go with --report"},
        {{"--wav", notWav, "--report", dir, "--passage-charts", "-1"},
         2,
         "--passage-charts takes a whole number"},
        {{"--wav", notWav, "--report", dir, "--passage-charts", "1001"}, 2, "from 0 to 1000"},
        {{"--wav", notWav, "--report", dir, "--passage-charts", "2", "--at", "3"},
         2,
         "--passage-charts cannot go with --at"},
        {{"--wav", notWav, "--report", dir, "--no-charts", "--passage-charts", "2"},
         2,
         "--passage-charts cannot go with --no-charts"},
        {{"--wav", notWav, "--report", dir, "--fail-if", "delay<1"}, 2, "--fail-if delay takes delay>NUMBER"},
        {{"--source-name", "x.flac", "--wav", notWav, "--report", dir},
         2,
         "--source-name NAME follows the file"},
        {{"--wav", notWav, notWav}, 2, "one WAV file at a time"},
        {{"--wav", notWav, "--report", dir}, 1, "not.wav"},
        {{"--wav", folder.file("missing.wav"), "--report", dir}, 1, "missing.wav"},
    };
    for (const BadReport& c : cases) {
        SCOPED_TRACE(c.message);
        const ::HostRun run = runHost(c.args);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        const std::vector<std::string> lines = linesOf(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
    EXPECT_FALSE(fileExists(dir + "\\phase-report.csv"));
}

} // namespace
