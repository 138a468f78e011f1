// The host program on real recordings: files of hours in the memory of seconds, the containers
// and header sizes that long and streamed recordings have, names in any script, and pictures of
// one chosen moment under a chosen name and size.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "scopehost/hostlib/Snapshot.h"
#include "tests/wine/common/HostFiles.h"
#include "tests/wine/common/HostProcess.h"

namespace {

const char* chartFiles[4] = {"lissajous-left-right.png", "lissajous-mid-side.png", "polar-linear.png",
                             "polar-circular.png"};
const uint32_t rate = 44100;

std::vector<uint8_t> fmt16() {
    return formatBody(1, 2, rate, 16);
}

// The header of a 16-bit stereo file whose samples follow: RIFF, or RF64 with a ds64 chunk.
std::vector<uint8_t> longHeader(uint64_t dataBytes, bool rf64) {
    ByteWriter w;
    if (!rf64) {
        w.text("RIFF").u32(static_cast<uint32_t>(36 + dataBytes)).text("WAVE");
        w.text("fmt ").u32(16).bytes(fmt16()).text("data").u32(static_cast<uint32_t>(dataBytes));
        return w.b;
    }
    const uint64_t riffSize = 4 + 36 + 24 + 8 + dataBytes;
    w.text("RF64").u32(0xFFFFFFFF).text("WAVE").text("ds64").u32(28);
    w.u32(static_cast<uint32_t>(riffSize)).u32(static_cast<uint32_t>(riffSize >> 32));
    w.u32(static_cast<uint32_t>(dataBytes)).u32(static_cast<uint32_t>(dataBytes >> 32));
    w.u32(static_cast<uint32_t>(dataBytes / 4)).u32(static_cast<uint32_t>(dataBytes / 4 >> 32)).u32(0);
    w.text("fmt ").u32(16).bytes(fmt16()).text("data").u32(0xFFFFFFFF);
    return w.b;
}

// Stereo 440 Hz: the left channel alone before `swap` seconds, the right alone after.
std::vector<uint8_t> swappingSamples(double seconds, double swap) {
    ByteWriter w;
    const int frames = static_cast<int>(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        const int16_t v = static_cast<int16_t>(16000 * std::sin(2 * 3.141592653589793 * 440 * i / rate));
        const bool left = i < swap * rate;
        w.u16(static_cast<uint16_t>(left ? v : 0)).u16(static_cast<uint16_t>(left ? 0 : v));
    }
    return w.b;
}

double numberAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + key.size());
}

struct Pictured {
    ::HostRun run;
    double peakMB = -1.0, audioSeconds = -1.0;
};

Pictured picture(const std::vector<std::string>& args) {
    Pictured p;
    p.run = runHost(args, 120000);
    p.peakMB = numberAfter(p.run.out, "peak memory ");
    const size_t fed = p.run.out.find("blocks of ");
    if (fed != std::string::npos) p.audioSeconds = numberAfter(p.run.out.substr(fed), "(");
    return p;
}

// Hours of audio as sparse files: the host streams them, so it needs no more memory than for
// seconds, and a moment deep inside is reached by seeking.
TEST(HostRecordings, HoursOfAudioPlayInTheMemoryOfSeconds) {
    ScratchFolder folder("long-files");
    const uint64_t twoHours = 2ull * 3600 * rate * 4, tenHours = 10ull * 3600 * rate * 4;
    const std::string shortFile = folder.file("ten-seconds.wav"), twoFile = folder.file("two-hours.wav"),
                      tenFile = folder.file("ten-hours.wav");
    ASSERT_TRUE(
        writeFile(shortFile, riffImage("WAVE", {{"fmt ", fmt16()}, {"data", swappingSamples(10, 5)}})));
    ASSERT_TRUE(writeSparseWav(twoFile, longHeader(twoHours, false), twoHours));
    ASSERT_TRUE(writeSparseWav(tenFile, longHeader(tenHours, true), tenHours)); // beyond RIFF's 4 GB

    const Pictured base = picture({"--wav", shortFile, "--at", "4", "--snapshot", folder.file("short")});
    ASSERT_EQ(0u, base.run.exitCode) << base.run.out << base.run.err;
    ASSERT_GT(base.peakMB, 0.0) << base.run.out;
    const struct {
        const char* what;
        std::string file;
        const char* length;
        const char* at;
    } cases[] = {
        {"two hours, RIFF", twoFile, "7200.0 s", "5400"},
        {"ten hours, RF64", tenFile, "36000.0 s", "32400.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = folder.file(std::string("pictures-") + c.at);
        const Pictured p = picture({"--wav", c.file, "--at", c.at, "--snapshot", out});
        ASSERT_EQ(0u, p.run.exitCode) << p.run.out << p.run.err;
        EXPECT_NE(std::string::npos, p.run.out.find(c.length)) << p.run.out;
        for (const char* chart : chartFiles)
            EXPECT_TRUE(fileExists(out + "\\" + chart)) << chart;
        EXPECT_LT(p.peakMB, base.peakMB + 4.0) << "ten seconds: " << base.peakMB << " MB\n" << p.run.out;
        // Seeking, not reading up to the moment: the same audio fed as for the short file.
        EXPECT_LT(p.audioSeconds, base.audioSeconds + 2.0) << p.run.out;
    }
}

// What recorders that stream leave in the header, and the container of long recordings.
TEST(HostRecordings, StreamedSizesAndRf64AreReadToTheEnd) {
    ScratchFolder folder("containers");
    const std::vector<uint8_t> samples = swappingSamples(2, 1);
    const uint64_t bytes = samples.size();
    std::vector<uint8_t> rf64 = longHeader(bytes, true);
    rf64.insert(rf64.end(), samples.begin(), samples.end());
    const struct {
        const char* what;
        std::vector<uint8_t> image;
        const char* says;
    } cases[] = {
        {"RIFF and data sizes 0", riffImage("WAVE", {{"fmt ", fmt16()}, {"data", samples, 0}}, 0), "2.0 s"},
        {"RIFF and data sizes 0xFFFFFFFF",
         riffImage("WAVE", {{"fmt ", fmt16()}, {"data", samples, 0xFFFFFFFF}}, 0xFFFFFFFF), "2.0 s"},
        {"RF64 with ds64", rf64, "(RF64), 2.0 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string wav = folder.file("file.wav");
        ASSERT_TRUE(writeFile(wav, c.image));
        const ::HostRun run = runHost({"--wav", wav, "--snapshot", folder.file("out")});
        ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
        EXPECT_NE(std::string::npos, run.out.find(c.says)) << run.out;
        EXPECT_TRUE(fileExists(folder.file("out\\polar-circular.png")));
    }
}

// Names in scripts outside any ANSI code page, for the file, its folder and the pictures' folder,
// relative to the host's working folder, and printed as they are (UTF-8 where the output is no
// console).
TEST(HostRecordings, NamesInAnyScriptWork) {
    ScratchFolder folder("unicode");
    const std::string music = folder.file(u8"音楽 ☆ café");
    ASSERT_TRUE(makeFolder(music));
    const std::string wav = music + u8"\\ミックス 🎧.wav";
    ASSERT_TRUE(writeFile(wav, riffImage("WAVE", {{"fmt ", fmt16()}, {"data", swappingSamples(1, 2)}})));
    const std::string out = music + u8"\\写真 ø";
    // Relative names, from the folder the host runs in.
    const ::HostRun run =
        runHost({u8"ミックス 🎧.wav", "--snapshot", u8"写真 ø", "--name", u8"テイク"}, 60000, music);
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
    for (const char* chart : chartFiles) {
        SCOPED_TRACE(chart);
        const std::string name = std::string(u8"テイク-") + chart;
        EXPECT_TRUE(fileExists(out + "\\" + name));
        EXPECT_NE(std::string::npos, run.out.find(std::string(u8"写真 ø/") + name)) << run.out;
    }
    EXPECT_NE(std::string::npos, run.out.find(u8"ミックス 🎧.wav: 16-bit PCM")) << run.out;
}

class HostMoment : public ::testing::Test {
  protected:
    GdiplusScope gdiplus;
};

// A file whose left and right swap at 5 s: --at before the swap shows the left channel alone (a
// vertical line on the Left/Right chart, x = Right), after it the right alone (a horizontal one).
TEST_F(HostMoment, AtPicturesTheChosenMomentUnderTheChosenNameAndSize) {
    ScratchFolder folder("moment");
    const std::string wav = folder.file("swap.wav");
    ASSERT_TRUE(writeFile(wav, riffImage("WAVE", {{"fmt ", fmt16()}, {"data", swappingSamples(10, 5)}})));
    const struct {
        const char* at;
        bool leftAlone;
    } cases[] = {
        {"4.5", true}, {"5.5", false}, {"1004.5", true}, {"0", true}, {"-0", true}}; // the file loops
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const ::HostRun run = runHost(
            {"--wav", wav, "--at", c.at, "--name", "swap", "--size", "600x480", "--snapshot", folder.path});
        ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
        int printed = 0;
        for (const std::string& line : linesOf(run.out))
            printed += line.find("wrote ") == 0 && line.find("/swap-") != std::string::npos;
        EXPECT_EQ(4, printed) << run.out;
        DecodedImage image;
        ASSERT_TRUE(decodeImage(folder.file("swap-lissajous-left-right.png"), image));
        EXPECT_EQ(600, image.width);
        EXPECT_EQ(480, image.height);
        const GreenMarkers g = findGreenMarkers(image);
        ASSERT_GT(g.count, 100);
        if (c.leftAlone) {
            EXPECT_LT(g.sdX, 0.02 * image.width);
            EXPECT_GT(g.sdY, 0.15 * image.height);
        } else {
            EXPECT_LT(g.sdY, 0.02 * image.height);
            EXPECT_GT(g.sdX, 0.15 * image.width);
        }
    }
}

TEST(HostVersion, NamesTheModulesVersion) {
    const ::HostRun run = runHost({"--version"});
    ASSERT_EQ(0u, run.exitCode) << run.err;
    EXPECT_EQ(0u, run.out.find("Lumivector 1.0.0.0 (")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("Lumivector.dll")) << run.out;
}

} // namespace
