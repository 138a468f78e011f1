// The real host program, run as a user runs it: pictures of the four charts, settings, the
// live mode and every kind of bad input.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "scopehost/hostlib/Snapshot.h"
#include "tests/wine/common/HostFiles.h"
#include "tests/wine/common/HostProcess.h"
#include "tests/wine/common/ModuleFixture.h"

namespace {

// The order is the index into `images` in every test below: 0 Left/Right, 1 Mid/Side, 2 polar
// linear, 3 polar circular.
const char* chartFiles[4] = {"lissajous-left-right.png", "lissajous-mid-side.png", "polar-linear.png",
                             "polar-circular.png"};

// The fixture has the same name as the result type of runHost, so that type is written ::HostRun
// throughout this file.
class HostRun : public ModuleTest {
  protected:
    // The client size of the effect's window once shown, as the pictures must have it.
    SIZE dialogClientSize() {
        // Loads the effect in the test's own process, apart from the host program, which gives a
        // size to compare the host's pictures with.
        hostlib::HostCallbacks cb;
        void* effect = load(cb);
        HWND window = hostlib::callSlot<HWND>(effect, hostlib::slotGetWindow);
        ShowWindow(window, SW_SHOW);
        RECT r = {0, 0, 0, 0};
        GetClientRect(window, &r);
        unload(effect);
        // A client rectangle starts at 0, 0, so right and bottom are the width and the height.
        return SIZE{r.right, r.bottom};
    }

    // Runs a headless picture job and decodes its four pictures, checking what all must share.
    void takePictures(const std::vector<std::string>& args, const ScratchFolder& folder,
                      DecodedImage (&images)[4]) {
        // A failed ASSERT in here leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to keep from measuring pictures that were never decoded.
        std::vector<std::string> all = args;
        all.push_back("--snapshot");
        all.push_back(folder.path);
        const ::HostRun run = runHost(all);
        ASSERT_TRUE(run.started) << hostExePath();
        ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
        // A good run must leave the error output empty, not only exit with 0.
        EXPECT_TRUE(run.err.empty()) << run.err;
        const SIZE size = dialogClientSize();
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(chartFiles[k]);
            const std::string path = folder.file(chartFiles[k]);
            EXPECT_NE(std::string::npos, run.out.find(chartFiles[k])) << run.out;
            ASSERT_TRUE(fileExists(path));
            ASSERT_TRUE(decodeImage(path, images[k]));
            EXPECT_EQ(size.cx, images[k].width);
            EXPECT_EQ(size.cy, images[k].height);
            // Opaque everywhere, and the panel's own grey shows: not the black of a hidden window.
            int grey = 0;
            // The top byte of each pixel is its alpha. The ASSERT ends the loop at the first pixel
            // that is not opaque, instead of reporting thousands of them.
            for (uint32_t p : images[k].argb) {
                ASSERT_EQ(0xFFu, p >> 24);
                grey += (p & 0xFFFFFF) == 0x373737;
            }
            // At least a tenth of the picture must have that exact grey: at 600 x 480 that would
            // be more than 28800 pixels.
            EXPECT_GT(grey, images[k].width * images[k].height / 10);
        }
    }

    // A member, so that it is there for the whole test body, in which the pictures are decoded.
    GdiplusScope gdiplus;
};

// With L = R each chart has one known shape, which is checked through statistics of the green
// markers: mean, spread, correlation and share of an area. No reference pictures are needed.
TEST_F(HostRun, MonoSourceIsARisingLineThenAVerticalLineThenASpikeAtCentre) {
    ScratchFolder folder("pictures-centre");
    DecodedImage images[4];
    ASSERT_NO_FATAL_FAILURE(takePictures({"--signal", "centre"}, folder, images));
    const int w = images[0].width, h = images[0].height;
    const GreenMarkers lr = findGreenMarkers(images[0]), ms = findGreenMarkers(images[1]),
                       linear = findGreenMarkers(images[2]), circular = findGreenMarkers(images[3]);
    for (const GreenMarkers* g : {&lr, &ms, &linear, &circular})
        EXPECT_GT(g->count, 100);
    // x = Right, y = Left: L = R rises to the right (screen y grows downwards).
    EXPECT_LT(lr.correlation, -0.98);
    // Correlation says nothing about length, as a tiny slanted blob would pass too. The spread
    // demands a line across a good part of the chart.
    EXPECT_GT(lr.sdX, 0.15 * w);
    // Mid/Side: side 0, a vertical line in the middle.
    EXPECT_LT(ms.sdX, 0.02 * w);
    // The two spreads belong together: narrow in x and long in y is a vertical line, while narrow
    // in both would be a dot.
    EXPECT_GT(ms.sdY, 0.15 * h);
    // A vertical line could stand anywhere, so its mean must also lie within 5% of the middle.
    EXPECT_NEAR(w / 2.0, ms.meanX, 0.05 * w);
    // Polar: every stem at C.
    EXPECT_LT(linear.sdX, 0.02 * w);
    // The spread shows that the stems stand together, the mean that they stand at the centre.
    EXPECT_NEAR(w / 2.0, linear.meanX, 0.05 * w);
    EXPECT_LT(circular.sdX, 0.03 * w);
    EXPECT_NEAR(w / 2.0, circular.meanX, 0.05 * w);
    // Spread and mean in x would be the same for a spike pointing down, so the markers must also
    // lie in the upper half.
    EXPECT_GT(circular.share(0, 0, w, h / 2), 0.95); // towards the top: C
}

// No --signal is given, so the host plays its default, the demo. Each chart must show a different
// part of it, which is why each one is checked for another shape.
TEST_F(HostRun, DemoPutsEachOfItsPartsOnItsOwnChart) {
    ScratchFolder folder("pictures-demo");
    DecodedImage images[4];
    ASSERT_NO_FATAL_FAILURE(takePictures({}, folder, images));
    const int w = images[0].width, h = images[0].height;
    const GreenMarkers lr = findGreenMarkers(images[0]), ms = findGreenMarkers(images[1]),
                       linear = findGreenMarkers(images[2]), circular = findGreenMarkers(images[3]);
    for (const GreenMarkers* g : {&lr, &ms, &linear, &circular})
        EXPECT_GT(g->count, 100);
    EXPECT_LT(lr.correlation, -0.98); // centre
    EXPECT_LT(ms.sdY, 0.02 * h);      // out of phase: mid 0, a horizontal line
    // Together with the small spread in y this makes a long horizontal line and not a dot.
    EXPECT_GT(ms.sdX, 0.15 * w);
    // The range alone could come from two stray markers at the edges; the spread on the next line
    // needs many of them far apart.
    EXPECT_GT(linear.maxX - linear.minX, w / 2); // wide: stems across the whole of L to R
    EXPECT_GT(linear.sdX, 0.15 * w);
    // The area is the upper left quarter: left of the centre and towards the top.
    EXPECT_GT(circular.share(0, 0, w / 2, h / 2), 0.95); // pan, early in its sweep: between L and C
}

// An out-of-phase WAV file: the host reads it, loops it and the charts show it.
TEST_F(HostRun, WavFilePicturesShowWhatTheFileHolds) {
    ScratchFolder folder("pictures-wav");
    ByteWriter samples;
    // One second at 48000 Hz holds exactly 440 periods, so the signal goes on without a jump when
    // the file loops.
    for (int i = 0; i < 48000; ++i) {
        const int16_t v = static_cast<int16_t>(16000 * std::sin(2 * 3.141592653589793 * 440 * i / 48000.0));
        // Negating is exact, as v stays within 16000 either way and never reaches -32768, which
        // has no positive 16-bit counterpart. The casts to uint16_t keep the bits of negative
        // samples.
        samples.u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(-v));
    }
    const std::string wav = folder.file("antiphase.wav");
    ASSERT_TRUE(
        writeFile(wav, riffImage("WAVE", {{"fmt ", formatBody(1, 2, 48000, 16)}, {"data", samples.b}})));
    // All four pictures are taken and checked for size and opacity, but only the first two are
    // measured further.
    DecodedImage images[4];
    ASSERT_NO_FATAL_FAILURE(takePictures({"--wav", wav}, folder, images));
    const GreenMarkers lr = findGreenMarkers(images[0]), ms = findGreenMarkers(images[1]);
    // Comes first because correlation and spread mean little for a handful of markers.
    EXPECT_GT(lr.count, 100);
    EXPECT_GT(lr.correlation, 0.98); // L = -R falls to the right
    // With R = -L the mid is 0, so the Mid/Side line lies flat.
    EXPECT_LT(ms.sdY, 0.02 * images[1].height);
}

// Samples is set twice: both changes must be reported, and the later one, 2048, must be in the
// list. "1=OFF" names its property by number, and the output shows it as Normalize (1).
TEST_F(HostRun, SettingsGoThroughSetParameterAndShowInTheList) {
    const ::HostRun run =
        runHost({"--list-properties", "--verbose", "--set", "Samples=3000", "--set", "Samples=2048", "--set",
                 "Chart Type=Polar Circular", "--set", "Smooth=0.3", "--set", "1=OFF"});
    ASSERT_EQ(0u, run.exitCode) << run.err;
    const char* expected[] = {
        "callback settingChanged Samples (0) -> 3000", // beyond the listed counts, as the effect takes it
        "callback settingChanged Samples (0) -> 2048",
        "callback settingChanged Chart Type (3) -> Polar Circular",
        "callback settingChanged Smooth (2) -> 0.3",
        "callback settingChanged Normalize (1) -> OFF",
        "  Samples (0): one of 8192, 4096, 2048, 1024, 512, 256, 128; or a whole number from 1 to 32768; now "
        "2048",
        "  Normalize (1): ON or OFF; now OFF",
        "  Smooth (2): from 0 to 1; now 0.3",
        "  Chart Type (3): one of \"Polar Circular\" (3), \"Polar Linear\" (2), \"Lissajous Mid/Side\" (1), "
        "\"Lissajous Left/Right\" (0); now Polar Circular",
    };
    const std::vector<std::string> lines = linesOf(run.out);
    // Each expected text must equal a whole line of output, so "-> 204" would not pass for "->
    // 2048". The order of the lines is not checked.
    for (const char* line : expected) {
        bool found = false;
        for (const std::string& l : lines)
            found = found || l == line;
        EXPECT_TRUE(found) << "missing line: " << line << "\n" << run.out;
    }
}

TEST_F(HostRun, LiveRunFeedsItsBlocksAndEndsOnTime) {
    // Sample format and block length are given, so that the report below can be checked for the
    // asked 256 instead of a default.
    const ::HostRun run = runHost(
        {"--live", "--seconds", "1", "--signal", "wide", "--sample-format", "32", "--block-length", "256"});
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
    const size_t at = run.out.find("fed ");
    ASSERT_NE(std::string::npos, at) << run.out;
    // The 4 skips "fed " itself; atoi then reads the digits and stops at the first other
    // character.
    EXPECT_GT(std::atoi(run.out.c_str() + at + 4), 0) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("blocks of 256")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("NOT passed through")) << run.out;
}

// Looks for two landmarks in the output: the line for slot 25 and the unload that returned 1.
TEST_F(HostRun, SlotTourStillCallsEverySlot) {
    const ::HostRun run = runHost({"--tour"});
    ASSERT_EQ(0u, run.exitCode) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("slot 25 registerProperties")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("UnLoadEffect -> 1")) << run.out;
}

// Builds one broken file for each way a file can be wrong, then runs the host once per case. Each
// run must end with the expected exit code and a single line that names the reason, and must write
// no picture.
TEST_F(HostRun, BadInputGivesOneLineAndAFailingExitNeverACrash) {
    ScratchFolder folder("bad-input");
    const std::string text = folder.file("notes.wav"), cut = folder.file("cut.wav"),
                      mute = folder.file("mute.wav"), alaw = folder.file("alaw.wav"),
                      fake = folder.file("fake.dll"), slow = folder.file("one-hertz.wav");
    // Eight zero bytes: two frames of 16-bit stereo silence, enough for files whose fault lies in
    // the format.
    const std::vector<uint8_t> data = ByteWriter().u32(0).u32(0).b;
    ASSERT_TRUE(writeFile(text, {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'}));
    // The third value is the size the chunk declares: 88200 bytes, while only 8 follow.
    ASSERT_TRUE(
        writeFile(cut, riffImage("WAVE", {{"fmt ", formatBody(1, 2, 44100, 16)}, {"data", data, 88200}})));
    ASSERT_TRUE(writeFile(mute, riffImage("WAVE", {{"fmt ", formatBody(1, 0, 44100, 16)}, {"data", data}})));
    // Format tag 6 is A-law; the other files here use 1 for PCM or 0xFFFE for extensible.
    ASSERT_TRUE(writeFile(alaw, riffImage("WAVE", {{"fmt ", formatBody(6, 1, 8000, 8)}, {"data", data}})));
    // Starts like an executable but has nothing behind the first bytes, so the file is found and
    // loading it must fail.
    ASSERT_TRUE(writeFile(fake, {'M', 'Z', 0, 0, 1, 2, 3}));
    ASSERT_TRUE(writeFile(slow, riffImage("WAVE", {{"fmt ", formatBody(1, 2, 1, 16)}, {"data", data}})));
    // Extensible formats whose valid bits or extension size lie, and a chunk past the end.
    const auto extensible = [](uint16_t validBits, uint16_t cbSize) {
        // A 16-byte format body, the extension size, then the extension: 2 bytes of valid bits, 4
        // of channel mask and 16 of sub-format, 22 in all. The body is the same whatever size
        // `cbSize` claims.
        return ByteWriter()
            .bytes(formatBody(0xFFFE, 2, 44100, 16))
            .u16(cbSize)
            .u16(validBits)
            .u32(3)
            .bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B,
                    0x71})
            .b;
    };
    const std::string wideBits = folder.file("forty-bits.wav"), noBits = folder.file("no-bits.wav"),
                      noExtension = folder.file("cbsize-0.wav"), overrun = folder.file("overrun.wav");
    // Each of these three files differs from a well-formed one in a single value: 40 valid bits in
    // a 16-bit container, 0 valid bits, or an extension size of 0 although the 22 bytes are there.
    ASSERT_TRUE(writeFile(wideBits, riffImage("WAVE", {{"fmt ", extensible(40, 22)}, {"data", data}})));
    ASSERT_TRUE(writeFile(noBits, riffImage("WAVE", {{"fmt ", extensible(0, 22)}, {"data", data}})));
    ASSERT_TRUE(writeFile(noExtension, riffImage("WAVE", {{"fmt ", extensible(16, 0)}, {"data", data}})));
    // The LIST chunk holds 4 bytes but declares 1048576, so the step to the next chunk leads past
    // the end and the data chunk behind it is not found.
    ASSERT_TRUE(writeFile(overrun, riffImage("WAVE", {{"fmt ", formatBody(1, 2, 44100, 16)},
                                                      {"LIST", {'I', 'N', 'F', 'O'}, 1u << 20},
                                                      {"data", data}})));
    // Two formats, and files cut inside a chunk's header.
    const std::string twoFormats = folder.file("two-formats.wav"), cutFormat = folder.file("cut-fmt.wav"),
                      cutData = folder.file("cut-data.wav");
    // The base for the two cut files. The RIFF header takes 12 bytes, so the format chunk starts
    // at 12; its 8-byte header and 16-byte body put the data chunk at 12 + 8 + 16 = 36.
    const std::vector<uint8_t> good =
        riffImage("WAVE", {{"fmt ", formatBody(1, 2, 44100, 16)}, {"data", std::vector<uint8_t>(400, 1)}});
    // The formats differ, so neither could stand for the other. The second one starts at byte 36,
    // as the expected message says.
    ASSERT_TRUE(writeFile(twoFormats, riffImage("WAVE", {{"fmt ", formatBody(1, 2, 44100, 16)},
                                                         {"fmt ", formatBody(1, 1, 8000, 8)},
                                                         {"data", std::vector<uint8_t>(400, 1)}})));
    // 18 bytes end 6 bytes into the 8-byte chunk header at 12; the 42 bytes of the next file end 6
    // bytes into the one at 36.
    ASSERT_TRUE(writeFile(cutFormat, std::vector<uint8_t>(good.begin(), good.begin() + 18)));
    ASSERT_TRUE(writeFile(cutData, std::vector<uint8_t>(good.begin(), good.begin() + 42)));
    char system[MAX_PATH] = {0};
    GetSystemDirectoryA(system, MAX_PATH);
    // A real library that loads but is no effect, which sets "not an effect module" apart from the
    // "cannot load" of fake.dll.
    const std::string noExports = std::string(system) + "\\winmm.dll";
    // Code 2 goes with arguments refused as they are written, 1 with files, modules and a run that
    // could not end, such as Smooth=1, which is within its range. The block length 4294967297 is
    // 2^32 + 1, which cut to 32 bits would become 1. The bytes of the long dashes stand in a
    // literal apart from "at", because a hex escape would take in the "a" as another digit.
    const struct {
        std::vector<std::string> args;
        unsigned long exitCode;
        const char* reason;
    } cases[] = {
        {{"--wav", folder.file("absent.wav")}, 1, "no such file"},
        {{"--wav", text}, 1, "not a WAV file"},
        {{"--wav", cut}, 1, "truncated"},
        {{"--wav", mute}, 1, "zero channels"},
        {{"--wav", alaw}, 1, "unsupported encoding"},
        {{"--module", folder.file("absent.dll")}, 1, "no module file"},
        {{"--module", fake}, 1, "cannot load"},
        {{"--version", "--module", fake}, 1, "cannot read"},
        {{"--module", noExports}, 1, "not an effect module"},
        {{"--set", "Samples=40000"}, 2, "Samples takes a whole number from 1 to 32768"},
        {{"--set", "Samples=0"}, 2, "Samples takes a whole number from 1 to 32768"},
        {{"--wav", slow}, 1, "sample rate 1 Hz"},
        {{"--wav", text, "--wav", cut}, 2, "one WAV file at a time"},
        {{text, cut}, 2, "one WAV file at a time"},
        {{"--size", "100x100"}, 2, "smaller than the effect's window can be"},
        {{"--size", "800"}, 2, "--size takes WIDTHxHEIGHT"},
        {{"--size", "8000x6000"}, 2, "does not fit on this screen"},
        {{"--name", "a\\b"}, 2, "--name takes the start of a file name"},
        {{"--at", "-1"}, 2, "--at takes a number of seconds"},
        {{"--at", "0x10"}, 2, "--at takes a number of seconds"},
        {{"--at", "9007199254740992"}, 2, "--at takes a number of seconds from 0 to 1000000000"},
        {{"--at", "inf"}, 2, "--at takes a number of seconds"},
        {{"--wav", wideBits}, 1, "the extensible format declares 40 valid bits in a 16-bit container"},
        {{"--wav", noBits}, 1, "the extensible format declares 0 valid bits in a 16-bit container"},
        {{"--wav", noExtension}, 1, "extensible format chunk declares 0 extension bytes (cbSize), 22 needed"},
        {{"--wav", overrun}, 1, "no data chunk in the WAV file; the walk stopped at a \"LIST\" chunk"},
        {{"--wav", "/dev/zero"}, 1, "/dev/zero: is a device, not a WAV file"},
        {{"--wav", "/dev/null"}, 1, "/dev/null: is a device, not a WAV file"},
        {{"--live", "--at", "3"}, 2, "--at is for the headless run"},
        {{"--rate", "999"}, 2, "--rate takes a whole number of Hz from 1000 to 768000"},
        {{"--block-length", "4294967297"}, 2, "--block-length"},
        {{"--set", "Loudness=11"}, 2, "no property 'Loudness'"},
        {{"--signal", "sine"}, 2, "--signal takes one of"},
        {{"--live", "--snapshot", folder.path}, 2, "--snapshot"},
        {{"--seconds", "3"}, 2, "--seconds goes with --live"},
        {{"--block-length", "0"}, 2, "--block-length"},
        {{"--frobnicate"}, 2, "unknown argument"},
        {{"--set", "Smooth=1"}, 1, "Smooth=1 keeps the first picture for ever"},
        {{"--wav", twoFormats}, 1, "two format chunks (\"fmt \" at byte 12 and at byte 36)"},
        {{"--wav", cutFormat},
         1,
         "truncated: the file ends at byte 18, inside the header of the chunk at byte 12"},
        {{"--wav", cutData},
         1,
         "truncated: the file ends at byte 42, inside the header of the chunk at byte 36"},
        {{"--wav", cut, "--report", "--no-charts"},
         2,
         "--report needs a value (DIR), not the option '--no-charts'"},
        {{"--module", ""}, 2, "--module needs a value (PATH), and '' is empty"},
        {{"--live", "--seconds", "0"}, 2, "--seconds takes a number of seconds above 0"},
        {{"\xE2\x80\x94"
          "at",
          "1"},
         2,
         "unknown argument '\xE2\x80\x94"
         "at' (did you mean --at?"},
        {{"\xE2\x80\x93"
          "at",
          "1"},
         2,
         "(did you mean --at?"},
        {{"\xE2\x88\x92\xE2\x88\x92"
          "at",
          "1"},
         2,
         "(did you mean --at?"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        std::vector<std::string> args = c.args;
        // Gives the other runs a place for pictures, which the last check looks into. --live would
        // be refused for the --snapshot itself, hiding the reason under test. Only the first
        // argument is looked at, so a case with --live or --version must begin with it.
        if (c.args[0] != "--live" && c.args[0] != "--version") {
            args.push_back("--snapshot");
            args.push_back(folder.file("never"));
        }
        const ::HostRun run = runHost(args);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        const std::vector<std::string> lines = linesOf(run.err);
        // Stops before lines[0] is read if there is no line at all.
        ASSERT_EQ(1u, lines.size()) << run.err;
        // Position 0, so that the message starts with the program's name.
        EXPECT_EQ(0u, lines[0].find("lumivector-host: ")) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(c.reason)) << lines[0];
        // Windows' system messages can hold %1 where a file name belongs; the host must not print
        // it unfilled.
        EXPECT_EQ(std::string::npos, lines[0].find("%1")) << lines[0];
        // Refused input must leave no picture behind, whatever the exit code says.
        EXPECT_FALSE(fileExists(folder.file("never\\lissajous-left-right.png")));
    }
}

} // namespace
