// The WAV format check and sample conversion of the host, on chunks the tests build.
#include "scopehost/audio/WavDecode.h"

#include "tests/native/scopehost/audio/WavImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = WavBytes;

// A plain "fmt " body; blockAlign 0 means the honest one.
std::vector<uint8_t> fmtChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                              uint16_t blockAlign = 0) {
    // Two channels of 16 bits give 2 * 16 / 8 = 4 bytes a frame. Because 0 selects this computed
    // value, a caller cannot use it to write a frame size of 0 next to a valid depth.
    if (!blockAlign) blockAlign = static_cast<uint16_t>(channels * bits / 8);
    Bytes f;
    // The 16 bytes of the plain form, little-endian and in file order. The byte rate wraps modulo
    // 2^32 for the absurd sample rates some cases use.
    f.u16(tag).u16(channels).u32(rate).u32(rate * blockAlign).u16(blockAlign).u16(bits);
    return f.b;
}

// The extensible form, with the sub-format GUID of `subTag` (or a foreign GUID).
std::vector<uint8_t> extensibleChunk(uint16_t subTag, uint16_t channels, uint16_t bits,
                                     bool foreignGuid = false, uint16_t cbSize = 22, int validBits = -1) {
    // The tag 0xFFFE says that the real encoding is in the sub-format that follows the 16 plain
    // bytes.
    std::vector<uint8_t> f = fmtChunk(0xFFFE, channels, 48000, bits);
    Bytes tail;
    // With the GUID the tail is 24 bytes, so the whole chunk has 40. A negative validBits means as
    // many as the container holds, which leaves 0 free as a value to test.
    tail.u16(cbSize).u16(static_cast<uint16_t>(validBits >= 0 ? validBits : bits)).u32(3).u16(subTag).u16(0);
    // The twelve bytes after the tag part of the GUID. The foreign form alters each of them but
    // keeps subTag, so a parser that looked at the tag alone would wrongly accept it.
    const uint8_t rest[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (uint8_t r : rest)
        tail.u8(foreignGuid ? static_cast<uint8_t>(r ^ 0x5A) : r);
    f.insert(f.end(), tail.b.begin(), tail.b.end());
    return f;
}

// The format body and the sample bytes are kept apart, as the parser and the decoder take them.
// left and right have equal length, which is also the expected number of frames.
struct GoodCase {
    const char* what;
    std::vector<uint8_t> fmt;
    std::vector<uint8_t> data;
    std::vector<float> left, right;
};

TEST(HostWavDecode, GoodFilesGiveBothChannelsAtFullScaleOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Samples are interleaved, so the first case reads left, right, left, right. Integers are
    // divided by the magnitude of their lowest value: 16-bit 0x8000 gives -1 and 0x7FFF gives
    // 32767 / 32768, just under 1. For 8-bit, 255 gives (255 - 128) / 128 = 127 / 128. With 20
    // valid bits in 24 the container still sets the scale, so 4194304 / 8388608 is 0.5.
    const GoodCase cases[] = {
        {"16-bit stereo: extremes and zero",
         fmtChunk(1, 2, 44100, 16),
         Bytes().u16(0x7FFF).u16(0x8000).u16(0).u16(0x4000).b,
         {32767.0f / 32768, 0.0f},
         {-1.0f, 0.5f}},
        {"16-bit mono is duplicated",
         fmtChunk(1, 1, 22050, 16),
         Bytes().u16(0xC000).u16(0x2000).b,
         {-0.5f, 0.25f},
         {-0.5f, 0.25f}},
        {"24-bit: sign from the third byte",
         fmtChunk(1, 2, 96000, 24),
         Bytes().s24(-8388608).s24(8388607).s24(4194304).s24(-1).b,
         {-1.0f, 0.5f},
         {8388607.0f / 8388608, -1.0f / 8388608}},
        {"32-bit PCM",
         fmtChunk(1, 2, 48000, 32),
         Bytes().u32(0x80000000u).u32(0x40000000u).b,
         {-1.0f},
         {0.5f}},
        {"8-bit is unsigned around 128",
         fmtChunk(1, 2, 8000, 8),
         Bytes().u8(0).u8(128).u8(255).u8(192).b,
         {-1.0f, 127.0f / 128},
         {0.0f, 0.5f}},
        {"32-bit float, over full scale kept",
         fmtChunk(3, 2, 44100, 32),
         Bytes().f32(0.5f).f32(-1.5f).b,
         {0.5f},
         {-1.5f}},
        {"float NaN and infinity become silence",
         fmtChunk(3, 2, 44100, 32),
         Bytes().f32(nan).f32(inf).f32(-inf).f32(0.25f).b,
         {0.0f, 0.0f},
         {0.0f, 0.25f}},
        {"64-bit float", fmtChunk(3, 1, 44100, 64), Bytes().f64(-0.75).b, {-0.75f}, {-0.75f}},
        {"extensible 24-bit PCM",
         extensibleChunk(1, 2, 24),
         Bytes().s24(4194304).s24(-4194304).b,
         {0.5f},
         {-0.5f}},
        {"extensible 20 valid bits in 24",
         extensibleChunk(1, 2, 24, false, 22, 20),
         Bytes().s24(4194304).s24(-4194304).b,
         {0.5f},
         {-0.5f}},
        {"extensible float",
         extensibleChunk(3, 2, 32),
         Bytes().f32(0.125f).f32(-0.125f).b,
         {0.125f},
         {-0.125f}},
        {"four channels: the first two",
         fmtChunk(1, 4, 44100, 16),
         Bytes().u16(0x4000).u16(0xC000).u16(0x7FFF).u16(0x7FFF).b,
         {0.5f},
         {-0.5f}},
        {"a trailing part frame is dropped",
         fmtChunk(1, 2, 44100, 16),
         Bytes().u16(0x4000).u16(0x4000).u16(0x1234).b,
         {0.5f},
         {0.5f}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        WavFormat format;
        std::string error;
        // The decoder takes its layout from the parsed format, so a refused one has to end the
        // test here.
        ASSERT_TRUE(parseWavFormat(c.fmt.data(), c.fmt.size(), format, error)) << error;
        StereoClip clip;
        ASSERT_TRUE(decodeWavData(format, c.data.data(), c.data.size(), clip, error)) << error;
        EXPECT_EQ(format.sampleRate, clip.sampleRate);
        // An ASSERT, because the loop below indexes the clip by the expected length and would read
        // past a shorter one.
        ASSERT_EQ(c.left.size(), clip.frames());
        for (size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_FLOAT_EQ(c.left[i], clip.left[i]) << "left " << i;
            EXPECT_FLOAT_EQ(c.right[i], clip.right[i]) << "right " << i;
        }
    }
}

// A format body the parser must refuse, with a piece of the message that shows it was refused for
// the intended reason and not for another.
struct BadFormat {
    const char* what;
    std::vector<uint8_t> fmt;
    const char* reason; // part of the message
};

TEST(HostWavDecode, MalformedFormatsAreRefusedWithTheirReason) {
    // One byte short of the 16 that the plain form needs.
    std::vector<uint8_t> shortChunk = fmtChunk(1, 2, 44100, 16);
    shortChunk.resize(15);
    // Cut from 40 bytes to 30: the plain fields are whole and cbSize still promises 22 bytes, but
    // the sub-format is incomplete.
    std::vector<uint8_t> shortExtensible = extensibleChunk(1, 2, 16);
    shortExtensible.resize(30);
    // Some cases pass their own frame size because the computed one would bring in a second error:
    // zero channels would compute to 0, and 12-bit stereo to 3. The case with frame size 3 does
    // the reverse: 16-bit stereo needs 4, and nothing else in it is wrong.
    const BadFormat cases[] = {
        {"chunk of 15 bytes", shortChunk, "too short"},
        {"ADPCM", fmtChunk(2, 2, 44100, 4), "ADPCM"},
        {"mu-law", fmtChunk(7, 1, 8000, 8), "mu-law"},
        {"MP3 in a WAV", fmtChunk(0x55, 2, 44100, 0, 1), "MPEG"},
        {"zero channels", fmtChunk(1, 0, 44100, 16, 4), "zero channels"},
        {"too many channels", fmtChunk(1, 200, 44100, 16), "channels"},
        {"zero sample rate", fmtChunk(1, 2, 0, 16), "sample rate"},
        {"sample rate of a lying header", fmtChunk(1, 2, 4000000000u, 16), "sample rate"},
        {"12-bit PCM", fmtChunk(1, 2, 44100, 12, 4), "12-bit PCM"},
        {"16-bit float", fmtChunk(3, 2, 44100, 16), "16-bit float"},
        {"frame size that lies", fmtChunk(1, 2, 44100, 16, 3), "frame size"},
        {"zero frame size", fmtChunk(1, 2, 44100, 16, 0xFFFF), "frame size"},
        {"extensible cut short", shortExtensible, "too short"},
        {"extensible with cbSize 0", extensibleChunk(1, 2, 16, false, 0),
         "extensible format chunk declares 0 extension bytes (cbSize), 22 needed"},
        {"40 valid bits in a 16-bit container", extensibleChunk(1, 2, 16, false, 22, 40),
         "the extensible format declares 40 valid bits in a 16-bit container"},
        {"0 valid bits", extensibleChunk(1, 2, 24, false, 22, 0),
         "the extensible format declares 0 valid bits in a 24-bit container"},
        {"33 valid bits of float", extensibleChunk(3, 2, 32, false, 22, 33), "33 valid bits"},
        {"extensible of a foreign sub-format", extensibleChunk(1, 2, 16, true), "sub-format"},
    };
    for (const BadFormat& c : cases) {
        SCOPED_TRACE(c.what);
        WavFormat format;
        std::string error;
        EXPECT_FALSE(parseWavFormat(c.fmt.data(), c.fmt.size(), format, error));
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        // The reason has to fit on one line, whatever the chunk held.
        EXPECT_EQ(std::string::npos, error.find('\n'));
    }
}

TEST(HostWavDecode, DataWithoutOneWholeFrameIsRefused) {
    WavFormat format;
    std::string error;
    // A frame of 24-bit stereo takes 6 bytes, so the five bytes below are one short of a frame.
    const std::vector<uint8_t> fmt = fmtChunk(1, 2, 44100, 24);
    ASSERT_TRUE(parseWavFormat(fmt.data(), fmt.size(), format, error));
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    StereoClip clip;
    EXPECT_FALSE(decodeWavData(format, five, sizeof five, clip, error));
    EXPECT_NE(std::string::npos, error.find("no samples")) << error;
    // 600 bytes would be 100 whole frames, so the null pointer is the only ground for refusal.
    EXPECT_FALSE(decodeWavData(format, nullptr, 600, clip, error));
    WavFormat unchecked; // never parsed: zero channels
    EXPECT_FALSE(decodeWavData(unchecked, five, sizeof five, clip, error));
}

// Every cut of a valid chunk and every single-byte change must answer, never crash; run under
// the sanitizers this also proves no read outside the chunk.
TEST(HostWavDecode, CutsAndFlippedBytesNeverReadOutsideTheChunk) {
    const std::vector<uint8_t> base = extensibleChunk(3, 2, 32);
    // Twelve bytes are one and a half frames of stereo float, so an accepted format also meets a
    // trailing part frame.
    const std::vector<uint8_t> data = Bytes().f32(0.5f).f32(0.25f).f32(-0.5f).b;
    // Runs from the empty chunk to the whole one, both ends included.
    for (size_t cut = 0; cut <= base.size(); ++cut) {
        // A vector of its own for each cut, so its allocation holds just the cut bytes and a
        // sanitizer can notice a read past them.
        std::vector<uint8_t> f(base.begin(), base.begin() + cut);
        WavFormat format;
        std::string error;
        if (parseWavFormat(f.empty() ? nullptr : f.data(), f.size(), format, error)) {
            StereoClip clip;
            // The result is ignored: here it only matters that the call returns.
            decodeWavData(format, data.data(), data.size(), clip, error);
        }
    }
    for (size_t at = 0; at < base.size(); ++at)
        for (int v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::vector<uint8_t> f = base;
            f[at] = static_cast<uint8_t>(v);
            WavFormat format;
            std::string error;
            // Being refused is a proper answer to a changed byte. Only the formats that still
            // parse have to keep the promises checked below.
            if (!parseWavFormat(f.data(), f.size(), format, error)) continue;
            // An accepted format has a frame size that agrees with its channels and depth, since
            // the data is divided into frames by it.
            EXPECT_EQ(format.blockAlign, format.channels * format.bitsPerSample / 8);
            // Sized from the format just parsed, not from the base chunk, so it holds exactly
            // three frames whatever the changed byte did. A decoder that stepped wider than
            // blockAlign would leave the buffer.
            std::vector<uint8_t> frames(static_cast<size_t>(format.blockAlign) * 3, 0x40);
            StereoClip clip;
            EXPECT_TRUE(decodeWavData(format, frames.data(), frames.size(), clip, error)) << error;
            EXPECT_EQ(3u, clip.frames());
        }
}

TEST(HostWavDecode, DescriptionNamesDepthEncodingChannelsAndRate) {
    // Filled in by hand, so the wording is tested apart from the parser. One channel gives the
    // singular and two the plural.
    WavFormat f;
    f.encoding = wavFloat;
    f.bitsPerSample = 32;
    f.channels = 1;
    f.sampleRate = 48000;
    EXPECT_EQ("32-bit float, 1 channel, 48000 Hz", describeWavFormat(f));
    f.encoding = wavPcm;
    f.bitsPerSample = 24;
    f.channels = 2;
    EXPECT_EQ("24-bit PCM, 2 channels, 48000 Hz", describeWavFormat(f));
}

} // namespace
