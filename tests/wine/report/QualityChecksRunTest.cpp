// The masters check through the real host: a mix with a late right channel and an inverted
// end gives its delay, bands and fold loudness in the CSV, JSON and summary; each rule gives
// its verdict and the exit code; mono and multichannel input is named.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/wine/common/HostFiles.h"
#include "tests/wine/common/HostProcess.h"

namespace {

// All frame counts derive from this rate: a 0.1 s report window is 4410 frames, and the fixed
// shift of 44 frames in checkMix is 1 ms only while the rate stays near 44100.
const int rate = 44100;

// Starts with one empty field and opens another at each separator, so empty fields survive: "a,,b"
// gives three, text ending in the separator gives a last empty one, and empty text gives one. The
// cell counts and the empty delay cells checked below rely on this.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> out(1);
    for (char c : text)
        if (c == at)
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

// Clamps to -1..1 before scaling, so the narrowing cannot wrap: 1.0 gives 32767 and -1.0 gives
// -32767. Rounding is symmetric about zero, so a sample and its negation cancel exactly when
// summed. The result is the 16-bit two's complement pattern that ByteWriter takes.
uint16_t sample(double v) {
    return static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::max(-1.0, std::min(1.0, v)) * 32767)));
}

// Noise with weight at the bottom, zero mean: 0-6 s on both channels, 6-12 s the right 1 ms
// (44 frames) late, 12-14 s the right inverted; `dc` on the left; `channels` 1, 2 or 4 (the
// third and fourth a quiet copy).
std::vector<uint8_t> checkMix(int channels, double dc = 0) {
    const int n = 14 * rate;
    // The whole noise is made before anything is written, because the late section reads back 44
    // frames and the mean is known only at the end.
    std::vector<double> noise(static_cast<size_t>(n));
    uint32_t s = 11;
    double low = 0, mean = 0;
    for (double& v : noise) {
        // Unsigned overflow wraps by definition, and with the fixed seed each call yields the same
        // noise, so files made with different channel counts or offsets stay comparable.
        s = s * 1664525u + 1013904223u;
        // The top 24 bits scaled to -1 up to just below 1.
        const double white = (s >> 8) * (2.0 / 16777216.0) - 1.0;
        // A one-pole low-pass of the white noise; adding it back at full weight gives the low band
        // enough signal to be measured.
        low = 0.98 * low + 0.02 * white;
        v = 0.15 * white + 1.0 * low;
        mean += v / n;
    }
    ByteWriter out;
    for (int i = 0; i < n; ++i) {
        // Taking the mean away leaves `dc` as the only offset: 0.01 reads as -40 dBFS, while a
        // file made with 0 stays under the -60 limit used in the rules test.
        const double l = noise[static_cast<size_t>(i)] - mean;
        double r = l;
        // The index cannot go negative, since this section starts at frame 264600. 44 frames at
        // 44100 Hz are 0.998 ms, which the report rounds to 1.00.
        if (i >= 6 * rate && i < 12 * rate) r = noise[static_cast<size_t>(i - 44)] - mean;
        if (i >= 12 * rate) r = -l;
        out.u16(sample(l + dc));
        if (channels >= 2) out.u16(sample(r));
        for (int c = 2; c < channels; ++c)
            out.u16(sample(0.1 * l));
    }
    return riffImage("WAVE",
                     {{"fmt ", formatBody(1, static_cast<uint16_t>(channels), rate, 16)}, {"data", out.b}});
}

TEST(QualityChecksRun, TheDiagnosesOfALateChannelAndAnInvertedEnd) {
    ScratchFolder folder("quality-diagnoses");
    const std::string wav = folder.file("late.wav");
    ASSERT_TRUE(writeFile(wav, checkMix(2)));
    const std::string dir = folder.file("report");
    const ::HostRun run = runHost({"--wav", wav, "--report", dir, "--no-charts"}, 120000);
    ASSERT_TRUE(run.started) << hostExePath();
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;

    const std::vector<std::string> lines = split(readText(dir + "\\phase-report.csv"), '\n');
    ASSERT_EQ(lines.size(), 142u); // header, 140 windows, the last line end
    for (size_t i = 1; i <= 140; ++i) {
        const std::vector<std::string> cells = split(lines[i], ',');
        ASSERT_EQ(cells.size(), 12u) << lines[i];
        const double t = 0.1 * static_cast<double>(i - 1);
        if (t >= 6.1 && t < 11.9) {
            // An empty cell would read as 0 through atof and fail here, so this also proves that a
            // delay was reported.
            EXPECT_NEAR(std::atof(cells[7].c_str()), 1.0, 0.02) << "right 1 ms late at " << t;
        } else if (t < 5.9) {
            // Compared as text, because atof could not tell an empty cell from a measured delay of
            // 0.
            EXPECT_EQ(cells[7], "") << "no delay at " << t;
        }
        if (t >= 12.5) {
            EXPECT_LT(std::atof(cells[8].c_str()), -0.99) << "the bass inverted at " << t;
            EXPECT_LT(std::atof(cells[11].c_str()), -30) << "the fold cancels at " << t;
        }
        if (t >= 0.5 && t < 5.9) {
            EXPECT_NEAR(std::atof(cells[11].c_str()), 0.0, 0.05) << t;
        }
    }

    const nlohmann::json json = readJson(dir + "\\phase-report.json");
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["delay"], "right 1.00 ms late") << json.dump(2);
    EXPECT_TRUE(json["delay_s"].is_number());
    EXPECT_LT(json["mono_lu"].get<double>(), 0.0);
    EXPECT_TRUE(json["low_correlation"].is_number());
    EXPECT_EQ(json["input"]["mono_source"], false);
    EXPECT_EQ(json["input"]["dual_mono"], false);
    EXPECT_EQ(json["files"], nlohmann::json({"phase-report.csv", "phase-report.png", "phase-report.json"}));
    // Tested with contains, since indexing a const json object by an absent key is not allowed.
    EXPECT_FALSE(json.contains("verdict")) << "no rules, no verdict";
    EXPECT_EQ(json["charts"], nlohmann::json::array()) << "--no-charts";
    // The text stops after "0:0", so it accepts any duration under ten seconds; the late section
    // lasts about six.
    EXPECT_NE(run.out.find("delay right 1.00 ms late for 0:0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("in it no delay, below 200 Hz -1.00, folded -"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("no charts (--no-charts)"), std::string::npos) << run.out;
}

// One run of the host: each entry of `rules` becomes its own --fail-if, and a nonzero `dc` selects
// the file with the offset.
struct RuleCase {
    std::vector<std::string> rules;
    double dc;
    unsigned long exitCode;
    const char* verdict; // in the verdict line
};

TEST(QualityChecksRun, RulesGiveTheVerdictAndTheExitCode) {
    ScratchFolder folder("quality-rules");
    const std::string wav = folder.file("late.wav"), offset = folder.file("offset.wav");
    ASSERT_TRUE(writeFile(wav, checkMix(2)));
    ASSERT_TRUE(writeFile(offset, checkMix(2, 0.01)));
    const std::vector<RuleCase> cases = {
        {{"passage"}, 0, 3, "late.wav: FAIL passage (1 passage, the first at 0:12.0)"},
        {{"mono-loss<-3", "delay>0.5"}, 0, 3, "FAIL mono-loss<-3 (worst mono loss"},
        {{"delay>0.5"}, 0, 3, "FAIL delay>0.5 (0:0"},
        {{"delay>1.5", "dc>-60", "low-correlation<-0.99", "mono-lu<-100"}, 0, 0, "late.wav: pass (4 rules)"},
        {{"dc>-60"}, 0.01, 3, "FAIL dc>-60 (DC on the left channel -40.0 dBFS)"},
        {{"correlation<0.2", "mono-lu<-2"}, 0, 3, "mono-lu<-2 (folded to mono"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.verdict);
        std::vector<std::string> args = {"--wav", c.dc != 0 ? offset : wav, "--report", folder.file("r"),
                                         "--no-charts"};
        for (const std::string& r : c.rules)
            args.insert(args.end(), {"--fail-if", r});
        const ::HostRun run = runHost(args, 120000);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        EXPECT_NE(run.out.find("verdict  "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.verdict), std::string::npos) << run.out;
        // All cases write to the same folder, so the JSON has to be read before the next run
        // replaces it.
        const nlohmann::json json = readJson(folder.file("r") + "\\phase-report.json");
        EXPECT_EQ(json["verdict"], c.exitCode ? "fail" : "pass") << json.dump(2);
        if (c.exitCode) {
            EXPECT_FALSE(json["failed_rules"].empty()) << json.dump(2);
            EXPECT_TRUE(json["failed_rules"][0].contains("rule"));
        }
    }
    // A rule the host does not know is a bad command line: exit 2, one line, no report.
    const ::HostRun bad = runHost({"--wav", wav, "--report", folder.file("bad"), "--fail-if", "loudness<-1"});
    EXPECT_EQ(2u, bad.exitCode) << bad.out << bad.err;
    EXPECT_NE(bad.err.find("--fail-if takes one of passage, mono-loss<DB"), std::string::npos) << bad.err;
    // The folder "bad" is used only by the refused runs; "r" already holds a report from the cases
    // above and could not show that nothing was written.
    EXPECT_FALSE(fileExists(folder.file("bad") + "\\phase-report.json"));
    // So is a rule that no file could both pass and fail: it says why.
    const ::HostRun never =
        runHost({"--wav", wav, "--report", folder.file("bad"), "--fail-if", "mono-loss<3"});
    EXPECT_EQ(2u, never.exitCode) << never.out << never.err;
    EXPECT_NE(never.err.find("--fail-if mono-loss<3 fails every file with sound: the worst mono loss is "
                             "never above 0 dB"),
              std::string::npos)
        << never.err;
    EXPECT_FALSE(fileExists(folder.file("bad") + "\\phase-report.json"));
}

TEST(QualityChecksRun, MonoAndMultichannelInputIsNamed) {
    ScratchFolder folder("quality-input");
    // `value` is a json so that one table can hold both a bool and a number: for four channels the
    // dropped count is 4 - 2 = 2.
    struct Case {
        int channels;
        const char* line;
        const char* key;
        nlohmann::json value;
    } cases[] = {
        {1, "input: mono source: one channel, played on both", "mono_source", true},
        {4, "input: 2 channels beyond the first two dropped (the file has 4)", "dropped_channels", 2},
    };
    for (const Case& c : cases) {
        const std::string wav = folder.file("in" + std::to_string(c.channels) + ".wav");
        ASSERT_TRUE(writeFile(wav, checkMix(c.channels)));
        const ::HostRun run = runHost({"--wav", wav, "--report", folder.file("r"), "--no-charts"}, 120000);
        EXPECT_EQ(0u, run.exitCode) << run.out << run.err;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        EXPECT_EQ(readJson(folder.file("r") + "\\phase-report.json")["input"][c.key], c.value);
    }
}

} // namespace
