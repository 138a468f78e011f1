// The host's WAV reader through the wide Win32 file functions, on files the tests write.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scopehost/hostlib/WavReader.h"
#include "tests/wine/common/HostFiles.h"

namespace {

// The whole file, read in blocks as the host plays it.
bool readWavFile(const std::string& path, std::vector<double>& left, std::vector<double>& right,
                 uint32_t& rate, std::string& error) {
    WavFile wav;
    if (!openWavFile(path, wav, error)) return false;
    // The frame count comes from the header that openWavFile has just parsed, so both channels get
    // their full size before readWavFrames writes through the raw pointers. The count is per
    // channel: four 16-bit samples in stereo make two frames.
    left.resize(static_cast<size_t>(wav.stream.layout.frames));
    right.resize(left.size());
    rate = wav.stream.layout.format.sampleRate;
    const size_t got = readWavFrames(wav.stream, left.data(), right.data(), left.size());
    // A read that ends early counts as a failure even though the open went well. The stream's own
    // error lacks the file's name, so the path is put in front here, and failures of either step
    // can then be held to the same form by the malformed-file test.
    if (got != left.size()) error = path + ": " + wav.stream.error;
    return got == left.size();
}

// Takes raw sample integers, where ByteWriter::pcm16 takes a level as a double, so the tests fix
// the exact bits on disk and no rounding enters the expected values.
std::vector<uint8_t> pcm16(std::initializer_list<int16_t> samples) {
    ByteWriter w;
    // The cast keeps the two's complement bits: -8192 is written as 0xE000.
    for (int16_t s : samples)
        w.u16(static_cast<uint16_t>(s));
    return w.b;
}

// An extensible PCM "fmt " body of `bits` in the container, `validBits` of them valid.
std::vector<uint8_t> extensibleBody(uint16_t bits, uint16_t validBits, uint16_t cbSize = 22) {
    // The body is 40 bytes: 16 from formatBody, 2 for cbSize and the 22 that follow it (2 + 4 +
    // 16). `cbSize` changes only the declared number; those 22 bytes are written whatever it says,
    // so a case with cbSize 0 is wrong in its declaration alone.
    return ByteWriter()
        .bytes(formatBody(0xFFFE, 2, 48000, bits))
        .u16(cbSize)
        .u16(validBits)
        .u32(3)
        .bytes(
            {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        .b;
}

// What a readable file must decode to. `left` and `right` need the same length, since the check
// loops over `left` and indexes both.
struct GoodFile {
    const char* what;
    std::vector<uint8_t> image;
    uint32_t rate;
    std::vector<float> left, right;
};

// Expected values are the stored integer over 2^(bits - 1): 16384 / 32768 = 0.5 in 16 bits,
// 4194304 / 8388608 = 0.5 in 24, and 0xC0000000 read as signed gives -0.5 in 32. A mono file must
// give its one channel on both sides. In `unpadded` the "data" id follows the LIST chunk's 5 bytes
// directly, so a walk that always rounds up to 6 would land on "ata" and miss the chunk.
TEST(HostWavReader, ReadsEveryEncodingTheHostOffers) {
    ScratchFolder folder("wav-good");
    const std::vector<uint8_t> extensible24 = extensibleBody(24, 24);
    // Some writers leave out the pad byte after a chunk of odd size.
    const std::vector<uint8_t> unpadded = ByteWriter()
                                              .text("RIFF")
                                              .u32(4 + 24 + 13 + 16)
                                              .text("WAVE")
                                              .text("fmt ")
                                              .u32(16)
                                              .bytes(formatBody(1, 2, 44100, 16))
                                              .text("LIST")
                                              .u32(5)
                                              .bytes({'I', 'N', 'F', 'O', 'x'})
                                              .text("data")
                                              .u32(8)
                                              .bytes(pcm16({8192, -8192, 0, 0}))
                                              .b;
    const GoodFile cases[] = {
        {"16-bit stereo",
         riffImage("WAVE",
                   {{"fmt ", formatBody(1, 2, 44100, 16)}, {"data", pcm16({16384, -16384, 0, 32767})}}),
         44100,
         {0.5f, 0.0f},
         {-0.5f, 32767.0f / 32768}},
        {"24-bit stereo",
         riffImage("WAVE", {{"fmt ", formatBody(1, 2, 96000, 24)},
                            {"data", ByteWriter().s24(-8388608).s24(4194304).b}}),
         96000,
         {-1.0f},
         {0.5f}},
        {"32-bit PCM",
         riffImage("WAVE", {{"fmt ", formatBody(1, 2, 48000, 32)},
                            {"data", ByteWriter().u32(0x40000000u).u32(0xC0000000u).b}}),
         48000,
         {0.5f},
         {-0.5f}},
        {"32-bit float",
         riffImage("WAVE",
                   {{"fmt ", formatBody(3, 2, 44100, 32)}, {"data", ByteWriter().f32(0.25f).f32(-0.75f).b}}),
         44100,
         {0.25f},
         {-0.75f}},
        {"mono 16-bit at 8 kHz, duplicated",
         riffImage("WAVE", {{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", pcm16({-32768, 8192})}}),
         8000,
         {-1.0f, 0.25f},
         {-1.0f, 0.25f}},
        {"extensible 24-bit",
         riffImage("WAVE", {{"fmt ", extensible24}, {"data", ByteWriter().s24(4194304).s24(-4194304).b}}),
         48000,
         {0.5f},
         {-0.5f}},
        {"data before fmt, an odd LIST chunk between",
         riffImage("WAVE", {{"data", pcm16({8192, -8192})},
                            {"LIST", {'I', 'N', 'F', 'O', 'x'}},
                            {"fmt ", formatBody(1, 2, 22050, 16)}}),
         22050,
         {0.25f},
         {-0.25f}},
        {"an odd LIST chunk without its pad byte", unpadded, 44100, {0.25f, 0.0f}, {-0.25f, 0.0f}},
        {"an 18-byte fmt with cbSize",
         riffImage("WAVE", {{"fmt ", ByteWriter().bytes(formatBody(1, 2, 44100, 16)).u16(0).b},
                            {"data", pcm16({100, 200})}}),
         44100,
         {100.0f / 32768},
         {200.0f / 32768}},
    };
    for (const GoodFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("good.wav");
        ASSERT_TRUE(writeFile(path, c.image));
        std::vector<double> left, right;
        uint32_t rate = 0;
        std::string error;
        ASSERT_TRUE(readWavFile(path, left, right, rate, error)) << error;
        EXPECT_EQ(c.rate, rate);
        // Stops the test on a wrong frame count, because the loop below would otherwise index past
        // the end of what was read.
        ASSERT_EQ(c.left.size(), left.size());
        for (size_t i = 0; i < c.left.size(); ++i) {
            // The reader gives doubles; the comparison narrows them to float and allows 4 units in
            // the last place.
            EXPECT_FLOAT_EQ(c.left[i], left[i]) << i;
            EXPECT_FLOAT_EQ(c.right[i], right[i]) << i;
        }
    }
}

// `reason` is a part of the expected message, not the whole of it, so the wording around it may
// change.
struct BadFile {
    const char* what;
    std::vector<uint8_t> image;
    const char* reason;
};

TEST(HostWavReader, MalformedFilesGiveOneLineNamingTheFile) {
    ScratchFolder folder("wav-bad");
    const std::vector<uint8_t> fmt = formatBody(1, 2, 44100, 16);
    // Eight bytes, two stereo frames: the sound body that the cases below pair with a wrong header
    // or a wrong claimed size.
    const std::vector<uint8_t> data = pcm16({1, 2, 3, 4});
    std::vector<uint8_t> cutInFmt = riffImage("WAVE", {{"fmt ", fmt}});
    // Leaves 10 of the fmt body's 16 bytes while its chunk header still claims 16.
    cutInFmt.resize(cutInFmt.size() - 6);
    // Sixteen bytes, longer than the 12-byte RIFF header, so this file must be refused for its
    // content; the empty file covers the one that is too short.
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ',', ' ', 'n',
                                 'o', 't', ' ', 'a', ' ', 'W', 'A', 'V'};
    // A third value in a chunk is the size it claims in place of its real one. For the 4 GB claim,
    // the data body starts at byte 44 (12 + 24 + 8), and 44 + 0xFFFFFFF0 wraps to 28 in 32 bits,
    // which would seem to lie inside the file. The last case's "byte 36" is the 12-byte RIFF
    // header plus the 24-byte fmt chunk.
    const BadFile cases[] = {
        {"a text file", text, "not a WAV file"},
        {"an empty file", {}, "not a WAV file"},
        {"RIFF of another form", riffImage("AVI ", {{"fmt ", fmt}, {"data", data}}), "not a WAV file"},
        {"no fmt chunk", riffImage("WAVE", {{"data", data}}), "no format chunk"},
        {"no data chunk", riffImage("WAVE", {{"fmt ", fmt}}), "no data chunk"},
        {"data chunk claiming more than the file",
         riffImage("WAVE", {{"fmt ", fmt}, {"data", data, 1000000}}, 36 + 8), "truncated"},
        {"data chunk claiming 4 GB", riffImage("WAVE", {{"fmt ", fmt}, {"data", data, 0xFFFFFFF0}}),
         "truncated"},
        {"file cut inside the fmt chunk", cutInFmt, "truncated"},
        {"fmt chunk claiming 64 KB", riffImage("WAVE", {{"fmt ", fmt, 65536}, {"data", data}}),
         "format chunk"},
        {"zero channels", riffImage("WAVE", {{"fmt ", formatBody(1, 0, 44100, 16)}, {"data", data}}),
         "zero channels"},
        {"A-law", riffImage("WAVE", {{"fmt ", formatBody(6, 1, 8000, 8)}, {"data", data}}),
         "unsupported encoding"},
        {"20-bit PCM", riffImage("WAVE", {{"fmt ", formatBody(1, 2, 44100, 20)}, {"data", data}}),
         "unsupported encoding"},
        {"an empty data chunk", riffImage("WAVE", {{"fmt ", fmt}, {"data", {}}}), "no samples"},
        {"40 valid bits in a 16-bit container",
         riffImage("WAVE", {{"fmt ", extensibleBody(16, 40)}, {"data", data}}),
         "the extensible format declares 40 valid bits in a 16-bit container"},
        {"0 valid bits", riffImage("WAVE", {{"fmt ", extensibleBody(24, 0)}, {"data", data}}),
         "declares 0 valid bits in a 24-bit container"},
        {"extensible with cbSize 0", riffImage("WAVE", {{"fmt ", extensibleBody(16, 16, 0)}, {"data", data}}),
         "declares 0 extension bytes (cbSize), 22 needed"},
        {"a chunk claiming past the end before data",
         riffImage("WAVE", {{"fmt ", fmt}, {"LIST", {'I', 'N', 'F', 'O'}, 70000}, {"data", data}}),
         "no data chunk in the WAV file; the walk stopped at a \"LIST\" chunk at byte 36 that claims 70000 "
         "bytes"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("bad.wav");
        ASSERT_TRUE(writeFile(path, c.image));
        std::vector<double> left, right;
        uint32_t rate = 0;
        std::string error;
        // EXPECT rather than ASSERT, so one wrongly accepted or badly worded file does not hide
        // the cases after it.
        EXPECT_FALSE(readWavFile(path, left, right, rate, error));
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        // Position 0, not merely present: the message has to begin with the path.
        EXPECT_EQ(0u, error.find(path)) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    }
}

TEST(HostWavReader, MissingFilesAndFoldersAreNamed) {
    ScratchFolder folder("wav-missing");
    std::vector<double> left, right;
    uint32_t rate = 0;
    std::string error;
    EXPECT_FALSE(readWavFile(folder.file("absent.wav"), left, right, rate, error));
    EXPECT_NE(std::string::npos, error.find("no such file")) << error;
    // The scratch folder's own path is passed as if it were a file. It exists, so "no such file"
    // would be the wrong answer, and the message has to say that it is a folder.
    EXPECT_FALSE(readWavFile(folder.path, left, right, rate, error));
    EXPECT_NE(std::string::npos, error.find("folder")) << error;
}

} // namespace
