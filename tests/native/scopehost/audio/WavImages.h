// WAV files as bytes, for the tests of the chunk walk and the sources that read it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct WavBytes {
    std::vector<uint8_t> b;
    WavBytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    WavBytes& u16(uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    WavBytes& u32(uint32_t v) { return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16)); }
    WavBytes& u64(uint64_t v) { return u32(static_cast<uint32_t>(v)).u32(static_cast<uint32_t>(v >> 32)); }
    WavBytes& s24(int32_t v) {
        return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)).u8(static_cast<uint8_t>(v >> 16));
    }
    WavBytes& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    WavBytes& f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return u64(bits);
    }
    WavBytes& id(const char* fourcc) {
        b.insert(b.end(), fourcc, fourcc + 4);
        return *this;
    }
    WavBytes& bytes(const std::vector<uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    // A chunk with its true size (or `claimed`), padded to an even length.
    WavBytes& chunk(const char* fourcc, const std::vector<uint8_t>& body, int64_t claimed = -1) {
        id(fourcc).u32(static_cast<uint32_t>(claimed >= 0 ? claimed : static_cast<int64_t>(body.size())));
        bytes(body);
        if (body.size() % 2) b.push_back(0);
        return *this;
    }
    // The same without the pad byte, as some writers leave odd chunks.
    WavBytes& unpaddedChunk(const char* fourcc, const std::vector<uint8_t>& body) {
        id(fourcc).u32(static_cast<uint32_t>(body.size()));
        return bytes(body);
    }
};

inline std::vector<uint8_t> wavFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return WavBytes().u16(tag).u16(channels).u32(rate).u32(rate * align).u16(align).u16(bits).b;
}

// "RIFF" (or another container id) <size> "WAVE" and the chunks; size -1 tells the truth.
inline std::vector<uint8_t> wavImage(const WavBytes& chunks, int64_t claimedSize = -1,
                                     const char* container = "RIFF") {
    WavBytes out;
    out.id(container).u32(
        static_cast<uint32_t>(claimedSize >= 0 ? claimedSize : static_cast<int64_t>(chunks.b.size() + 4)));
    out.id("WAVE").bytes(chunks.b);
    return out.b;
}
