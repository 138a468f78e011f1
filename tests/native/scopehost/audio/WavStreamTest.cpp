// The streamed WAV reader: the chunk walk of RIFF, RF64 and BW64 files with every size a
// recorder leaves, and block reads that seek, cross blocks and stop at the end.
#include "scopehost/audio/WavStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/native/scopehost/audio/WavImages.h"

namespace {

// Frame i of the test data: left i, right -i (16-bit).
std::vector<uint8_t> rampFrames(int frames) {
    WavBytes w;
    // Four bytes a frame. The casts keep the low 16 bits: -1 is stored as 0xFFFF, and from frame
    // 32768 on the left value reads back negative, which the long read test allows for.
    for (int i = 0; i < frames; ++i)
        w.u16(static_cast<uint16_t>(i)).u16(static_cast<uint16_t>(-i));
    return w.b;
}

// With its header this chunk takes 24 bytes. In a file that starts with it, the next chunk header
// is at 12 + 24 = 36 and the samples of a data chunk there begin at 44. Offsets in later tests
// rest on this.
const std::vector<uint8_t> fmt16 = wavFormatBody(1, 2, 44100, 16);

// The body of a "ds64" chunk, which carries the 64-bit sizes that the 32-bit fields of an RF64
// file cannot. The table holds the sizes of further large chunks by id.
std::vector<uint8_t> ds64(uint64_t riffSize, uint64_t dataSize,
                          std::vector<std::pair<const char*, uint64_t>> table = {}) {
    WavBytes w;
    // The third number is the sample count, here for frames of 4 bytes. The body is 28 bytes long
    // plus 12 for each table entry.
    w.u64(riffSize).u64(dataSize).u64(dataSize / 4).u32(static_cast<uint32_t>(table.size()));
    for (const auto& e : table)
        w.id(e.first).u64(e.second);
    return w.b;
}

// An image that must open, with the container and the whole number of frames the walk has to find.
struct GoodFile {
    const char* what;
    std::vector<uint8_t> image;
    WavContainer container;
    uint64_t frames;
};

TEST(HostWavStream, WalksEverySizeARecorderLeaves) {
    const std::vector<uint8_t> ten = rampFrames(10);
    // Five bytes, so the chunk gets a pad byte unless it is written unpadded. As a trailing chunk
    // it takes 14 bytes, and counting those as samples would give 13 frames where 10 are expected.
    const std::vector<uint8_t> info = {'I', 'N', 'F', 'O', 'x'};
    // RF64: ds64 first, the data size from it; a trailing chunk that must not count as samples.
    const std::vector<uint8_t> rf64Chunks = WavBytes()
                                                .chunk("ds64", ds64(4 + 36 + 8 + 16 + 8 + 40 + 8 + 6, 40))
                                                .chunk("fmt ", fmt16)
                                                .chunk("data", ten, 0xFFFFFFFF)
                                                .chunk("LIST", info)
                                                .b;
    // Sizes of 0 and 0xFFFFFFFF stand for unknown, and the data then runs to the end of the file.
    // In RF64 the real size comes from ds64: the table case gives 20 bytes for data, hence 5
    // frames although 10 are there, and 6 bytes for JUNK, without which the walk could not get
    // past it. A pad byte is skipped where present but not required: nine unpadded bytes of data
    // are 2 frames, and the fmt chunk after them starts at an odd offset.
    const GoodFile cases[] = {
        {"plain RIFF", wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", ten)), wavRiff, 10},
        {"RIFF and data sizes 0: to the end",
         wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", ten, 0), 0), wavRiff, 10},
        {"RIFF and data sizes 0xFFFFFFFF: to the end",
         wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", ten, 0xFFFFFFFF), 0xFFFFFFFF), wavRiff, 10},
        {"true RIFF size, data 0xFFFFFFFF",
         wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", ten, 0xFFFFFFFF)), wavRiff, 10},
        {"RIFF size 0, true data size before a LIST chunk",
         wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", rampFrames(4)).chunk("LIST", info), 0),
         wavRiff, 4},
        {"RIFF size beyond the file", wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", ten), 1000000),
         wavRiff, 10},
        {"RF64 with ds64", wavImage(WavBytes().bytes(rf64Chunks), 0xFFFFFFFF, "RF64"), wavRf64, 10},
        {"BW64 with ds64", wavImage(WavBytes().bytes(rf64Chunks), 0xFFFFFFFF, "BW64"), wavBw64, 10},
        {"RF64 whose table sizes a large chunk before fmt",
         wavImage(WavBytes()
                      .chunk("ds64", ds64(0, 20, {{"JUNK", 6}}))
                      .chunk("JUNK", {1, 2, 3, 4, 5, 6}, 0xFFFFFFFF)
                      .chunk("fmt ", fmt16)
                      .chunk("data", ten, 0xFFFFFFFF),
                  0xFFFFFFFF, "RF64"),
         wavRf64, 5},
        {"RF64 without ds64: data to the end",
         wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", ten, 0xFFFFFFFF), 0xFFFFFFFF, "RF64"),
         wavRf64, 10},
        {"data before fmt, an odd chunk between",
         wavImage(WavBytes().chunk("data", ten).chunk("LIST", info).chunk("fmt ", fmt16)), wavRiff, 10},
        {"a trailing part frame",
         wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", {1, 0, 2, 0, 3, 0, 4})), wavRiff, 1},
        {"an odd chunk without its pad byte",
         wavImage(WavBytes().chunk("fmt ", fmt16).unpaddedChunk("LIST", info).chunk("data", ten)), wavRiff,
         10},
        {"odd data without its pad byte before fmt",
         wavImage(WavBytes().unpaddedChunk("data", {0, 0, 0, 0, 1, 0, 0xFF, 0xFF, 9}).chunk("fmt ", fmt16)),
         wavRiff, 2},
        {"a padded odd chunk whose last byte could start an id",
         wavImage(
             WavBytes().chunk("fmt ", fmt16).chunk("LIST", {'I', 'N', 'F', 'O', 'd'}).chunk("data", ten)),
         wavRiff, 10},
        {"RF64 whose ds64 RIFF size is 2^64 - 1",
         wavImage(
             WavBytes().chunk("ds64", ds64(~0ull, 40)).chunk("fmt ", fmt16).chunk("data", ten, 0xFFFFFFFF),
             0xFFFFFFFF, "RF64"),
         wavRf64, 10},
    };
    for (const GoodFile& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryReader file(c.image.data(), c.image.size());
        WavStream wav;
        std::string error;
        ASSERT_TRUE(openWavStream(wav, file, error)) << error;
        EXPECT_EQ(c.container, wav.layout.container);
        EXPECT_EQ(c.frames, wav.layout.frames);
        EXPECT_EQ(44100u, wav.layout.format.sampleRate);
        // Room for more frames than any of the files has, so the count that comes back is set by
        // the file and not by the buffer.
        std::vector<double> l(16, 9.0), r(16, 9.0);
        ASSERT_EQ(c.frames, readWavFrames(wav, l.data(), r.data(), 16));
        // The file with a part frame has only frame 0, and its right sample is not part of the
        // ramp.
        if (c.frames > 1) {
            EXPECT_EQ(1.0 / 32768, l[1]);
            EXPECT_EQ(-1.0 / 32768, r[1]);
        }
        // Running out of samples is the normal end and must not be reported as a failure.
        EXPECT_FALSE(wav.failed) << wav.error;
    }
}

// An image that must not open, with a piece of the message expected for it.
struct BadFile {
    const char* what;
    std::vector<uint8_t> image;
    const char* reason;
};

// The first `bytes` of an image, as a copy cut short leaves it.
std::vector<uint8_t> cutAfter(std::vector<uint8_t> image, size_t bytes) {
    // bytes must not exceed the image size, since resize would then add zeros instead of cutting.
    image.resize(bytes);
    return image;
}

TEST(HostWavStream, RefusesWithOneLine) {
    const std::vector<uint8_t> ten = rampFrames(10);
    // Many reasons quote byte offsets, which follow from the layout: the RIFF header takes 12
    // bytes, the fmt chunk 24 and the data chunk 48. A second fmt chunk is thus at 36 before the
    // data and at 84 after it, and a cut at 18 leaves 6 of the 8 header bytes of the chunk at 12.
    // The file with the oversized JUNK has 12 + 10 + 24 + 48 = 94 bytes. Changing fmt16 or the ten
    // frames changes these numbers.
    const BadFile cases[] = {
        {"nothing", {}, "not a WAV file"},
        {"RIFF of another form", WavBytes().id("RIFF").u32(4).id("AVI ").b, "not a WAV file"},
        {"RF64 with a short ds64",
         wavImage(WavBytes().chunk("ds64", {0, 0, 0, 0}).chunk("fmt ", fmt16).chunk("data", ten), 0xFFFFFFFF,
                  "RF64"),
         "ds64"},
        {"no fmt", wavImage(WavBytes().chunk("data", ten)), "no format chunk"},
        {"no data", wavImage(WavBytes().chunk("fmt ", fmt16)), "no data chunk"},
        {"data claiming more than the file",
         wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", ten, 400)), "truncated"},
        {"RF64 data size beyond the file",
         wavImage(WavBytes()
                      .chunk("ds64", ds64(0, 1ull << 40))
                      .chunk("fmt ", fmt16)
                      .chunk("data", ten, 0xFFFFFFFF),
                  0xFFFFFFFF, "RF64"),
         "truncated"},
        {"fmt claiming 64 KB", wavImage(WavBytes().chunk("fmt ", fmt16, 65536).chunk("data", ten)),
         "format chunk"},
        {"1 Hz", wavImage(WavBytes().chunk("fmt ", wavFormatBody(1, 2, 1, 16)).chunk("data", ten)),
         "sample rate"},
        {"999 Hz", wavImage(WavBytes().chunk("fmt ", wavFormatBody(1, 2, 999, 16)).chunk("data", ten)),
         "sample rate"},
        {"an empty data chunk", wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", {})), "no samples"},
        {"empty chunks without end", wavImage(WavBytes().bytes(std::vector<uint8_t>(8 * 70000, 0))),
         "among the first 65536 chunks"},
        {"a chunk claiming past the end before fmt",
         wavImage(WavBytes().chunk("JUNK", {1, 2}, 1000000).chunk("fmt ", fmt16).chunk("data", ten)),
         "no format chunk (\"fmt \") in the WAV file; the walk stopped at a \"JUNK\" chunk at byte 12 that "
         "claims 1000000 bytes, past the end of the file (94 bytes)"},
        {"an RF64 chunk of 2^64 - 1 bytes before fmt",
         wavImage(WavBytes()
                      .chunk("ds64", ds64(0, 40, {{"JUNK", ~0ull}}))
                      .chunk("JUNK", {1, 2}, 0xFFFFFFFF)
                      .chunk("fmt ", fmt16)
                      .chunk("data", ten, 0xFFFFFFFF),
                  0xFFFFFFFF, "RF64"),
         "claims 18446744073709551615 bytes, past the end"},
        {"an unknown chunk of unknown size before data",
         wavImage(WavBytes().chunk("fmt ", fmt16).chunk("junk", {1, 2}, 0xFFFFFFFF).chunk("data", ten)),
         "no data chunk in the WAV file; the walk stopped at a \"junk\" chunk of unknown size"},
        {"two format chunks, the second before the data",
         wavImage(
             WavBytes().chunk("fmt ", fmt16).chunk("fmt ", wavFormatBody(1, 1, 8000, 8)).chunk("data", ten)),
         "two format chunks (\"fmt \" at byte 12 and at byte 36): which one describes the samples is "
         "ambiguous"},
        {"two format chunks, the second after the data",
         wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", ten).chunk("fmt ", fmt16)),
         "two format chunks (\"fmt \" at byte 12 and at byte 84)"},
        {"cut inside the format chunk's size", cutAfter(wavImage(WavBytes().chunk("fmt ", fmt16)), 18),
         "truncated: the file ends at byte 18, inside the header of the chunk at byte 12 (\"fmt \", 6 of its "
         "8 "
         "bytes); no format chunk (\"fmt \") before it"},
        {"cut inside the format chunk's id", cutAfter(wavImage(WavBytes().chunk("fmt ", fmt16)), 14),
         "truncated: the file ends at byte 14, inside the header of the chunk at byte 12 (2 of its 8 bytes)"},
        {"cut inside the format chunk's body", cutAfter(wavImage(WavBytes().chunk("fmt ", fmt16)), 30),
         "truncated: the file ends at byte 30, inside the format chunk at byte 12 (10 of its 16 bytes)"},
        {"cut inside the data chunk's size",
         cutAfter(wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", ten)), 42),
         "truncated: the file ends at byte 42, inside the header of the chunk at byte 36 (\"data\", 6 of its "
         "8 "
         "bytes); no data chunk before it"},
        {"binary where a chunk id belongs",
         wavImage(WavBytes().chunk("fmt ", fmt16).bytes({1, 2, 3, 4}).u32(100000).chunk("data", ten)),
         "stopped at a 0x01020304 chunk"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryReader file(c.image.data(), c.image.size());
        WavStream wav;
        std::string error;
        EXPECT_FALSE(openWavStream(wav, file, error));
        // Finds the reason anywhere in the message, so the words around it may change, but the
        // quoted offsets and sizes may not.
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
        std::vector<double> l(4), r(4);
        // A stream that was refused has nothing to play: reading from it gives no frames.
        EXPECT_EQ(0u, readWavFrames(wav, l.data(), r.data(), 4));
    }
}

// A file of `length` bytes whose head is `image` and the rest zeros, never held: a RIFF longer
// than its 32-bit sizes can say.
struct LongReader : ByteReader {
    // Inside the parentheses head is the parameter, which hides the member of the same name, so
    // the move takes from the argument.
    LongReader(std::vector<uint8_t> head, uint64_t length) : head(std::move(head)), total(length) {}
    size_t readAt(uint64_t offset, uint8_t* into, size_t n) override {
        // This test comes first because total - offset below is unsigned and would wrap for an
        // offset past the end.
        if (offset >= total) return 0;
        // The minimum is taken in 64 bits, as the rest of the file can be larger than a size_t on
        // a 32-bit build. The result is at most n and fits again.
        const size_t got = static_cast<size_t>(std::min<uint64_t>(n, total - offset));
        for (size_t i = 0; i < got; ++i)
            into[i] = offset + i < head.size() ? head[static_cast<size_t>(offset + i)] : 0;
        return got;
    }
    uint64_t length() const override { return total; }
    std::vector<uint8_t> head;
    uint64_t total;
};

TEST(HostWavStream, ARiffBeyondFourGibibytesPlaysToItsEnd) {
    const uint64_t gib = 1ull << 30;
    // The size fields keep only the low 32 bits. 5 GiB is stored as 1 GiB, and 4 GiB and 4 bytes
    // as 4. 9 GiB is also stored as 1 GiB, and two wraps of 4 GiB have to be added back, which the
    // length of the file shows. The last case fits and has to stay as it is.
    const struct {
        const char* what;
        uint64_t dataBytes;
        uint64_t trailing; // bytes of a chunk after the data
    } cases[] = {
        {"5 GiB of data, sizes wrapped", 5 * gib, 0},
        {"4 GiB and 4 bytes: the sizes wrap to almost nothing", 4 * gib + 4, 0},
        {"9 GiB, a LIST after it", 9 * gib, 26},
        {"just under 4 GiB: sizes as they are", 4 * gib - 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 44 bytes come before the samples: 12 of RIFF header, 24 of fmt chunk and 8 of data
        // header.
        const uint64_t fileBytes = 44 + c.dataBytes + c.trailing;
        WavBytes head;
        // The cast drops the high bits on purpose, as a writer with 32-bit counters would. The
        // RIFF size leaves out its own id and size field, hence the 8.
        head.id("RIFF").u32(static_cast<uint32_t>(fileBytes - 8)).id("WAVE").chunk("fmt ", fmt16);
        head.id("data").u32(static_cast<uint32_t>(c.dataBytes));
        LongReader file(head.b, fileBytes);
        WavStream wav;
        std::string error;
        ASSERT_TRUE(openWavStream(wav, file, error)) << error;
        EXPECT_EQ(44u, wav.layout.dataOffset);
        // Counted from the true data size, so the 26 trailing bytes of the 9 GiB case must not
        // show up as six more frames.
        EXPECT_EQ(c.dataBytes / 4, wav.layout.frames);
        // Three frames before the end, yet four are asked for. This needs 64-bit offsets, and with
        // trailing bytes in the file the read has to stop at the frame count rather than at the
        // end of the file.
        seekWavFrame(wav, wav.layout.frames - 3);
        double l[4], r[4];
        EXPECT_EQ(3u, readWavFrames(wav, l, r, 4));
        EXPECT_FALSE(wav.failed) << wav.error;
    }
}

TEST(HostWavStream, ReadsCrossBlocksSeekAndStopAtTheEnd) {
    const int frames = 40000; // 160 000 bytes: three blocks of the reader
    const std::vector<uint8_t> image =
        wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", rampFrames(frames)));
    MemoryReader file(image.data(), image.size());
    WavStream wav;
    std::string error;
    ASSERT_TRUE(openWavStream(wav, file, error)) << error;
    // Ten more than the file holds, so the first read has to stop by itself.
    std::vector<double> l(frames + 10), r(frames + 10);
    ASSERT_EQ(static_cast<size_t>(frames), readWavFrames(wav, l.data(), r.data(), l.size()));
    // The cast to int16_t repeats the wrap of the stored ramp: frame 32768 is expected to read as
    // -1.0.
    for (int i = 0; i < frames; ++i)
        ASSERT_EQ(static_cast<int16_t>(i) / 32768.0, l[i]) << i;
    EXPECT_EQ(0u, readWavFrames(wav, l.data(), r.data(), 1)); // at the end
    EXPECT_FALSE(wav.failed);

    // Frame 16384 begins 65536 bytes into the data, and reading two frames from 16383 crosses that
    // point. 39999 leaves one frame to read and 40000 none. A target past the end lands on the end
    // instead of failing.
    const struct {
        uint64_t to, lands;
    } seeks[] = {{0, 0}, {16383, 16383}, {16384, 16384}, {39999, 39999}, {40000, 40000}, {1ull << 50, 40000}};
    for (const auto& c : seeks) {
        SCOPED_TRACE(c.to);
        seekWavFrame(wav, c.to);
        EXPECT_EQ(c.lands, wav.position);
        const size_t got = readWavFrames(wav, l.data(), r.data(), 2);
        EXPECT_EQ(std::min<uint64_t>(2, frames - c.lands), got);
        // With nothing read, l[0] still holds a value from an earlier read.
        if (got) {
            EXPECT_EQ(static_cast<int16_t>(c.lands) / 32768.0, l[0]);
        }
    }
}

// A file that shrinks under the reader, or fails, ends the stream with a reason.
struct FailingReader : MemoryReader {
    using MemoryReader::MemoryReader;
    // The highest value means that no read fails. A test lowers it once the stream is open.
    uint64_t failFrom = ~0ull;
    size_t readAt(uint64_t offset, uint8_t* into, size_t n) override {
        // A read that reaches past failFrom fails as a whole, even if its first bytes lie before
        // it.
        if (offset + n > failFrom) {
            // Returning 0 alone would look like the end of the file, and this flag is what marks
            // it as an error.
            failed = true;
            return 0;
        }
        return MemoryReader::readAt(offset, into, n);
    }
};

TEST(HostWavStream, AReadErrorEndsTheStreamWithAReason) {
    const std::vector<uint8_t> image =
        wavImage(WavBytes().chunk("fmt ", fmt16).chunk("data", rampFrames(100)));
    FailingReader file(image.data(), image.size());
    WavStream wav;
    std::string error;
    // Opened while the reader still works, because the chunk walk has to read the headers.
    ASSERT_TRUE(openWavStream(wav, file, error)) << error;
    // Ten frames into the samples. The read below asks for all 100, so it crosses this point and
    // gives no frames at all, not the ten before it.
    file.failFrom = 44 + 40;
    std::vector<double> l(100), r(100);
    EXPECT_EQ(0u, readWavFrames(wav, l.data(), r.data(), 100));
    // A count of 0 is also what the normal end returns, so a caller needs this flag to tell the
    // two apart.
    EXPECT_TRUE(wav.failed);
    EXPECT_NE(std::string::npos, wav.error.find("read error")) << wav.error;
}

TEST(HostWavStream, DoublesBeyondTheFloatRangeAreSilence) {
    WavBytes data;
    // Two stereo frames. 1e300 and -1e39 lie beyond the largest float, about 3.4e38, while FLT_MAX
    // is exactly at the limit and has to pass unchanged.
    data.f64(1e300).f64(-1e39).f64(0.5).f64(static_cast<double>(FLT_MAX));
    const std::vector<uint8_t> image =
        wavImage(WavBytes().chunk("fmt ", wavFormatBody(3, 2, 48000, 64)).chunk("data", data.b));
    MemoryReader file(image.data(), image.size());
    WavStream wav;
    std::string error;
    ASSERT_TRUE(openWavStream(wav, file, error)) << error;
    double l[2], r[2];
    ASSERT_EQ(2u, readWavFrames(wav, l, r, 2));
    // Out of range values become 0 rather than being clamped to the limit, and only the sample
    // concerned is touched: the next frame comes through as stored.
    EXPECT_EQ(0.0, l[0]);
    EXPECT_EQ(0.0, r[0]);
    EXPECT_EQ(0.5, l[1]);
    EXPECT_EQ(static_cast<double>(FLT_MAX), r[1]);
}

} // namespace
