// The report's charts of its worst passages through the real host: the four charts of each, up
// to the bound, named after their moment and listed in the JSON, each with a strip under the
// effect's pixels that says which file and moment it shows, and above it the very pixels a plain
// picture of that moment has.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "effect/settings/PanelGeometry.h"
#include "scopehost/app/CaptionStrip.h"
#include "scopehost/hostlib/Snapshot.h"
#include "tests/wine/common/HostFiles.h"
#include "tests/wine/common/HostProcess.h"

namespace {

const int rate = 44100;
const double pi = 3.141592653589793;
const char* const charts[4] = {"lissajous-left-right.png", "lissajous-mid-side.png", "polar-linear.png",
                               "polar-circular.png"};

// The passages' correlations, by time: ten of them, 0.7 s each from 1.0 + 1.4 i s, ranked
// out of time order.
const double passageCorrelations[10] = {-0.95, -0.5, -0.9, -0.45, -0.85, -0.6, -0.99, -0.4, -0.7, -0.8};

double passageStart(int i) {
    return 1.0 + 1.4 * i;
}

// A mono tone, but in each passage the right channel is the inverted tone turned towards a tone
// of its own: 220 and 330 Hz have whole periods in every 100 ms window, so each window's
// correlation is exactly the passage's. 16 s of 16-bit stereo.
std::vector<uint8_t> passagesMix() {
    ByteWriter samples;
    for (int i = 0; i < 16 * rate; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double s = 0.4 * std::sin(2 * pi * 220 * t), q = 0.4 * std::sin(2 * pi * 330 * t);
        double r = s;
        for (int p = 0; p < 10; ++p)
            if (i >= std::lround(passageStart(p) * rate) && i < std::lround((passageStart(p) + 0.7) * rate)) {
                const double c = -passageCorrelations[p];
                r = -c * s + std::sqrt(1 - c * c) * q;
            }
        samples.pcm16(s).pcm16(r);
    }
    return riffImage("WAVE", {{"fmt ", formatBody(1, 2, rate, 16)}, {"data", samples.b}});
}

// "1.35" for the middle of passage i: the prefix of its charts is "at-1.35s".
std::string middleText(int i) {
    const long long ms = std::llround((passageStart(i) + 0.35) * 1000);
    std::string text = std::to_string(ms / 1000) + "." + std::to_string(ms / 100 % 10);
    if (ms % 100) text += std::to_string(ms / 10 % 10);
    return text;
}

// The passages the charts should show: the `n` lowest correlations, in time order.
std::vector<int> worstPassages(size_t n) {
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return passageCorrelations[a] < passageCorrelations[b]; });
    order.resize(n);
    std::sort(order.begin(), order.end());
    return order;
}

// Every chart file the folder holds, by name.
std::vector<std::string> chartFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\at-*.png").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> expectedCharts(const std::vector<int>& passages) {
    std::vector<std::string> names;
    for (int p : passages)
        for (const char* c : charts)
            names.push_back("at-" + middleText(p) + "s-" + c);
    std::sort(names.begin(), names.end());
    return names;
}

// The rows [from, to) of a picture, pixel for pixel.
std::vector<uint32_t> rowsOf(const DecodedImage& image, int from, int to) {
    return std::vector<uint32_t>(image.argb.begin() + static_cast<std::ptrdiff_t>(from) * image.width,
                                 image.argb.begin() + static_cast<std::ptrdiff_t>(to) * image.width);
}

class PassageCharts : public ::testing::Test {
  protected:
    GdiplusScope gdiplus;
};

TEST_F(PassageCharts, TheWorstPassagesEachHaveTheirChartsUpToTheBound) {
    ScratchFolder folder("passage-charts");
    const std::string wav = folder.file("ten passages.wav");
    ASSERT_TRUE(writeFile(wav, passagesMix()));
    const std::string dir = folder.file("report");

    const struct {
        const char* bound; // --passage-charts, "" for the default
        size_t pictured;
    } cases[] = {{"", 8}, {"3", 3}, {"0", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--passage-charts ") + c.bound);
        std::vector<std::string> args = {"--wav", wav, "--report", dir};
        if (*c.bound) args.insert(args.end(), {"--passage-charts", c.bound});
        const ::HostRun run = runHost(args, 120000);
        ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
        const nlohmann::json json = readJson(dir + "\\phase-report.json");
        ASSERT_FALSE(json.is_discarded());
        EXPECT_EQ(10u, json["passages"].size()) << json.dump(2);
        EXPECT_EQ(c.pictured, json["charts"].size()) << json.dump(2);
        // The folder holds the charts of the worst passages, and no others: an earlier set's go.
        const std::vector<int> worst = worstPassages(c.pictured);
        const std::vector<std::string> expected = expectedCharts(worst);
        EXPECT_EQ(expected, chartFilesIn(dir)) << run.out;
        const std::vector<std::string> files = json["files"].get<std::vector<std::string>>();
        for (const std::string& name : expected)
            EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name << "\n"
                                                                                << json.dump(2);
        EXPECT_EQ(json["charts_at_s"], std::stod(middleText(6))) << json.dump(2);
        for (int p : worst) {
            bool found = false;
            for (const auto& moment : json["charts"])
                found = found || (moment["at_s"] == std::stod(middleText(p)) && moment["passage"] == p + 1);
            EXPECT_TRUE(found) << p << "\n" << json.dump(2);
        }
    }
}

TEST_F(PassageCharts, EachChartHasItsCaptionUnderThePixelsOfAPlainPicture) {
    ScratchFolder folder("passage-captions");
    const std::string wav = folder.file("mix.wav");
    ASSERT_TRUE(writeFile(wav, passagesMix()));
    const std::string dir = folder.file("report");
    const ::HostRun run = runHost({"--wav", wav, "--report", dir, "--passage-charts", "3"}, 120000);
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
    const std::vector<int> worst = worstPassages(3); // 0, 2 and 6: the strongest inversions
    ASSERT_EQ(worst, (std::vector<int>{0, 2, 6}));

    // A plain picture of each moment (taken alone, where the report's came after others): the
    // same chart above the strip, and the same panel (but for the focus rectangle, which shows
    // only while the window is the active one, and another program's window may take that).
    const int strip = captionStrip({"name", "moment"}).rows;
    DecodedImage strips[3][4];
    for (size_t m = 0; m < worst.size(); ++m) {
        SCOPED_TRACE(middleText(worst[m]));
        const std::string plain = folder.file("plain-" + std::to_string(m));
        const ::HostRun alone =
            runHost({"--wav", wav, "--at", middleText(worst[m]), "--snapshot", plain}, 120000);
        ASSERT_EQ(0u, alone.exitCode) << alone.out << alone.err;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(charts[k]);
            DecodedImage& chart = strips[m][k];
            ASSERT_TRUE(decodeImage(dir + "\\at-" + middleText(worst[m]) + "s-" + charts[k], chart));
            const int top = chart.height - strip;
            ASSERT_GT(top, 0);
            DecodedImage single;
            ASSERT_TRUE(decodeImage(plain + "\\" + charts[k], single));
            ASSERT_EQ(single.width, chart.width);
            ASSERT_EQ(single.height, top) << "the strip's rows come under the effect's";
            const int graph = graphHeightFor(top);
            EXPECT_TRUE(rowsOf(single, 0, graph) == rowsOf(chart, 0, graph)) << "the chart as it is";
            const std::vector<uint32_t> plainPanel = rowsOf(single, graph, top),
                                        reportPanel = rowsOf(chart, graph, top);
            size_t differing = 0;
            for (size_t i = 0; i < plainPanel.size(); ++i)
                differing += plainPanel[i] != reportPanel[i];
            EXPECT_LT(differing, plainPanel.size() / 100) << "the panel as it is";
            // The strip: its own background, not the panel's, and light text on it.
            const uint32_t panel = chart.at(chart.width / 2, top - 1) & 0xFFFFFF;
            int background = 0, light = 0;
            for (uint32_t p : rowsOf(chart, top, chart.height)) {
                background += (p & 0xFFFFFF) == captionBackground;
                light += ((p >> 8) & 0xFF) > 0x80;
            }
            EXPECT_NE(panel, captionBackground);
            EXPECT_GT(background, chart.width * strip / 2);
            EXPECT_GT(light, 100) << "the file's name and the moment";
            if (k > 0) {
                EXPECT_TRUE(rowsOf(chart, top, chart.height) ==
                            rowsOf(strips[m][0], top, strips[m][0].height))
                    << "one moment, one caption";
            }
        }
        if (m > 0) {
            EXPECT_FALSE(rowsOf(strips[m][0], strips[m][0].height - strip, strips[m][0].height) ==
                         rowsOf(strips[0][0], strips[0][0].height - strip, strips[0][0].height))
                << "each moment says its own";
        }
    }
    // The strongest inversion: the Left/Right dots fall (x = right, y = left downwards).
    const GreenMarkers falling = findGreenMarkers(strips[2][0]);
    EXPECT_GT(falling.count, 100);
    EXPECT_GT(falling.correlation, 0.9);
}

} // namespace
