// No blank picture reported as success: at the smallest, a middling and the largest sample
// count, at the lowest, a common and the highest rate, at the default moments and at --at, the
// real host pictures the moment asked for, and a file too short for one picture is refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scopehost/hostlib/Snapshot.h"
#include "tests/wine/common/HostFiles.h"
#include "tests/wine/common/HostProcess.h"

namespace {

const char* chartFiles[4] = {"lissajous-left-right.png", "lissajous-mid-side.png", "polar-linear.png",
                             "polar-circular.png"};

// Three seconds of a tone, the right channel at half the left's level: a line on both
// Lissajous charts and stems right of C on the polar ones.
std::vector<uint8_t> toneFile(uint32_t rate, double seconds) {
    ByteWriter samples;
    const int frames = static_cast<int>(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2 * 3.141592653589793 * 441 * i / rate);
        samples.pcm16(v).pcm16(0.5 * v);
    }
    return riffImage("WAVE", {{"fmt ", formatBody(1, 2, rate, 16)}, {"data", samples.b}});
}

// The trace's pixels, and where they lie.
struct Trace {
    int count = 0;
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
};

Trace traceOf(const std::string& path) {
    Trace t;
    DecodedImage image;
    if (!decodeImage(path, image)) return t;
    const GreenMarkers g = findGreenMarkers(image);
    t.count = g.count;
    if (g.count) {
        t.minX = g.minX;
        t.maxX = g.maxX;
        t.minY = g.minY;
        t.maxY = g.maxY;
    }
    return t;
}

// A picture shows more than silence does: a trace pixel outside the box of silence's trace.
bool showsMoreThan(const Trace& picture, const Trace& silence) {
    if (picture.count == 0) return false;
    if (silence.count == 0) return true;
    const int slack = 2;
    return picture.minX < silence.minX - slack || picture.maxX > silence.maxX + slack ||
           picture.minY < silence.minY - slack || picture.maxY > silence.maxY + slack;
}

class PictureCoverage : public ::testing::Test {
  protected:
    GdiplusScope gdiplus;
};

TEST_F(PictureCoverage, EveryCountAndRateShowsTheMomentAskedFor) {
    ScratchFolder folder("coverage");
    // What silence pictures: the trace a blank chart has.
    const std::string silent = folder.file("silence.wav");
    ASSERT_TRUE(writeFile(silent, riffImage("WAVE", {{"fmt ", formatBody(1, 2, 44100, 16)},
                                                     {"data", std::vector<uint8_t>(44100 * 4, 0)}})));
    const ::HostRun quiet = runHost({"--wav", silent, "--snapshot", folder.file("silence")});
    ASSERT_EQ(0u, quiet.exitCode) << quiet.out << quiet.err;
    Trace silence[4];
    for (int k = 0; k < 4; ++k)
        silence[k] = traceOf(folder.file("silence\\" + std::string(chartFiles[k])));

    const uint32_t rates[] = {8000, 44100, 768000};
    const int counts[] = {1, 1000, 32768};
    const char* const moments[] = {nullptr, "1.25"}; // the default moments, and one of --at
    int run = 0;
    for (const uint32_t rate : rates) {
        const std::string wav = folder.file("tone-" + std::to_string(rate) + ".wav");
        ASSERT_TRUE(writeFile(wav, toneFile(rate, 3.0)));
        for (const bool file : {false, true})
            for (const int count : counts)
                for (const char* at : moments) {
                    const std::string what = std::string(file ? "3 s file" : "demo") + " at " +
                                             std::to_string(rate) + " Hz, Samples=" + std::to_string(count) +
                                             (at ? ", --at " + std::string(at) : "");
                    SCOPED_TRACE(what);
                    const std::string out = folder.file("run" + std::to_string(++run));
                    std::vector<std::string> args = {"--set", "Samples=" + std::to_string(count),
                                                     "--snapshot", out};
                    if (file) {
                        args.insert(args.end(), {"--wav", wav});
                    } else {
                        args.insert(args.end(), {"--rate", std::to_string(rate)});
                    }
                    if (at) args.insert(args.end(), {"--at", at});
                    const ::HostRun r = runHost(args);
                    ASSERT_TRUE(r.started);
                    if (file && count / static_cast<double>(rate) > 3.0) {
                        // Four seconds of picture in three of file: no moment of it is one picture.
                        EXPECT_EQ(1u, r.exitCode) << r.out << r.err;
                        EXPECT_NE(std::string::npos, r.err.find("fewer than one picture of 32768")) << r.err;
                        EXPECT_FALSE(fileExists(out + "\\" + chartFiles[0]));
                        continue;
                    }
                    ASSERT_EQ(0u, r.exitCode) << r.out << r.err;
                    // Samples with both channels negative point backwards, where the polar
                    // charts show nothing: a picture shorter than the tones' period (a sample,
                    // 1000 at 768 kHz) may hold only such. Those are checked on the Lissajous
                    // charts, whose dots leave the centre whatever their sign.
                    const bool holdsAPeriod = count >= static_cast<int>(rate / 200);
                    for (int k = 0; k < (holdsAPeriod ? 4 : 2); ++k) {
                        SCOPED_TRACE(chartFiles[k]);
                        const Trace t = traceOf(out + "\\" + chartFiles[k]);
                        EXPECT_TRUE(showsMoreThan(t, silence[k])) << t.count << " trace pixels";
                    }
                }
    }
}

} // namespace
