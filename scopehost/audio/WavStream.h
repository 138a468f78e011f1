// A WAV file read in blocks, never held whole: the chunk walk (RIFF, RF64 and BW64 with their
// "ds64" chunk) and the frame reads, over a small reader the platform supplies (the host a
// Win32 file, tests and fuzzing a buffer). Memory does not grow with the file: one block of
// bytes at most.
//
// Use:
//     MyReader file;                 // a ByteReader
//     WavStream wav;
//     if (!openWavStream(wav, file, error)) ...          // error: one line, no file name
//     wav.layout.format, wav.layout.frames               // what the file holds
//     seekWavFrame(wav, frame);                          // anywhere in [0, frames]
//     size_t got = readWavFrames(wav, left, right, n);   // full scale 1; fewer only at the end
//     if (wav.failed) ...                                // a read error, wav.error says which
//
// Sizes: a RIFF size of 0 or 0xFFFFFFFF (left by recorders that stream) means the form runs to
// the end of the file; so does a "data" size of 0xFFFFFFFF, and a "data" size of 0 in such a
// form. Other chunk sizes are believed only as far as the file holds them: a "data" chunk that
// claims more is refused as truncated. A plain RIFF longer than 4 GiB cannot state its sizes:
// the form then runs to the end of the file and the "data" size, wrapped at 2^32 by its writer,
// is taken as the largest the file holds with the same low 32 bits. After a chunk of odd size
// the pad byte is expected, but where none was written (the next chunk id is found one byte
// earlier and not at the padded place) the chunks are read unpadded. One WavStream per thread;
// the reader outlives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scopehost/audio/WavDecode.h"

struct ByteReader {
    virtual ~ByteReader() = default;
    // Up to `size` bytes from `offset` on; the count read, short only at the end of the file or
    // on a read error (then `failed` says so).
    virtual size_t readAt(uint64_t offset, uint8_t* into, size_t size) = 0;
    virtual uint64_t length() const = 0;
    bool failed = false;
};

// A reader over bytes in memory (not owned): tests and fuzzing.
struct MemoryReader : ByteReader {
    MemoryReader(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}
    size_t readAt(uint64_t offset, uint8_t* into, size_t n) override;
    uint64_t length() const override { return size; }
    const uint8_t* bytes;
    size_t size;
};

enum WavContainer : int { wavRiff, wavRf64, wavBw64 };

struct WavLayout {
    WavContainer container = wavRiff;
    WavFormat format;
    uint64_t dataOffset = 0; // first sample byte in the file
    uint64_t frames = 0;     // whole frames in the data chunk (a trailing part frame is dropped)
};

// Largest "fmt " body read; larger ones exist only in broken or hostile files.
const uint32_t wavMaxFormatBytes = 4096;
// Chunks walked at most in search of "fmt " and "data".
const uint32_t wavMaxChunks = 65536;
// Bytes read from the file at a time by readWavFrames.
const size_t wavBlockBytes = 64 * 1024;

// Walks the chunks of `file` and checks the format. False with a one-line reason: not a WAV
// file, no or short "fmt ", no "data" (among the first wavMaxChunks chunks), a "data" chunk
// beyond the end, no whole frame, and every format parseWavFormat refuses.
bool walkWavChunks(ByteReader& file, WavLayout& layout, std::string& error);

struct WavStream {
    ByteReader* file = nullptr;
    WavLayout layout;
    uint64_t position = 0;       // the next frame read
    std::vector<uint8_t> buffer; // wavBlockBytes, allocated once by openWavStream
    bool failed = false;
    std::string error;
};

// walkWavChunks, then ready to read from frame 0.
bool openWavStream(WavStream& stream, ByteReader& file, std::string& error);
// The next read starts at `frame` (clamped to the end). No file access.
void seekWavFrame(WavStream& stream, uint64_t frame);
// Up to n frames from the position on, as two channels at full scale 1 (a mono file gives the
// same samples on both; from more than two channels the first two). Returns the frames read:
// fewer than n only at the end of the data or on a read error. Allocates nothing.
size_t readWavFrames(WavStream& stream, double* left, double* right, size_t n);
