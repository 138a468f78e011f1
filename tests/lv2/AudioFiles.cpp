// lv2-audio-files: the float WAV files the host tests need beyond what sox makes, and their check.
//   lv2-audio-files edge OUT.wav RATE SECONDS  stereo 32-bit float of the values a host may pass and
//                                             sox cannot make: floats below the normal range,
//                                             -0, the smallest and largest floats, overloads,
//                                             NaN and infinities, between quiet noise
//   lv2-audio-files same A.wav B.wav           exit 0 when both are 32-bit float WAV of the same
//                                             channels and rate whose samples are the same bits
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// What readWav takes from a file and compare sets against another. The samples stay raw bytes and
// are never turned into floats, so NaN payloads and the sign of zero survive.
struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<uint8_t> data;
};

// Little-endian whatever the machine's order or the pointer's alignment. The top byte is widened
// to unsigned first, since 0x80 << 24 does not fit an int.
uint32_t u32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Loads the whole file, then walks its chunks. On false, error is set and wav may be half filled.
// Of repeated format or data chunks the last one counts.
bool readWav(const char* path, Wav& wav, std::string& error) {
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        error = std::string("cannot open ") + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = std::string(path) + " is no RIFF WAVE file";
        return false;
    }
    bool haveFormat = false, haveData = false;
    // Fewer than eight bytes left cannot hold a chunk header, so they end the walk without an
    // error.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(&bytes[at + 4]);
        const uint8_t* body = &bytes[at + 8];
        // The subtraction cannot wrap, because the loop condition has just shown that at + 8 is
        // within the file.
        if (size > bytes.size() - at - 8) {
            error = std::string(path) + ": a chunk runs past the end";
            return false;
        }
        // A format chunk under 16 bytes is passed over, so such a file ends up reported as having
        // no format.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            wav.format = u16(body);
            wav.channels = u16(body + 2);
            wav.rate = u32(body + 4);
            wav.bits = u16(body + 14);
            if (wav.format == 0xFFFE && size >= 26) wav.format = u16(body + 24); // the extensible subformat
            haveFormat = true;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            wav.data.assign(body, body + size);
            haveData = true;
        }
        // Chunks are padded to even length: a size of 5 advances by 8 + 5 + 1 = 14. If the last
        // pad byte is missing, at lands past the end and the loop stops.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = std::string(path) + " has no format or no data";
        return false;
    }
    if (wav.format != 3 || wav.bits != 32) {
        error = std::string(path) + " is not 32-bit float";
        return false;
    }
    return true;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The seed is fixed, so the same rate and length give the same samples on each run. Returns the
// process's exit code.
int writeEdge(const char* path, uint32_t rate, double seconds) {
    const float special[] = {
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min() * 0.5f, // below the normal range
        std::numeric_limits<float>::min(),
        -std::numeric_limits<float>::min() * 1.5f,
        1e-30f,
        -0.0f,
        0.0f,
        1.0f,
        -1.0f,
        4.0f, // overloads pass as they are
        -1000.0f,
        std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::quiet_NaN(),
    };
    const size_t specials = sizeof special / sizeof special[0];
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> samples;
    uint64_t x = 88172645463325252ull;
    for (uint32_t i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch) {
            // A xorshift step; the state must start nonzero, since zero would stay zero for good.
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            float v;
            if (x % 7 == 0) {
                v = special[(x >> 8) % specials];
                if (v != v && (x >> 20) % 2) { // a NaN with a payload of its own
                    // All exponent bits and the quiet bit set, with 22 random bits below them.
                    // About half of the NaNs drawn get this; the others keep the table's bits.
                    uint32_t bits = 0x7fc00000u | static_cast<uint32_t>((x >> 24) & 0x3fffff);
                    std::memcpy(&v, &bits, sizeof v);
                }
            } else {
                // The top 24 bits, centred, give -8388608 to 8388607, scaled to within ±1e-38. The
                // smallest normal float is about 1.18e-38, so this noise is denormal or zero
                // throughout.
                v = static_cast<float>(static_cast<int64_t>(x >> 40) - (1 << 23)) * 1e-38f / (1 << 23);
            }
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            put32(samples, bits);
        }
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own eight-byte header: one second at 48000 Hz has 384000 sample
    // bytes, so 384036 is written.
    put32(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + samples.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 3); // IEEE float
    put16(out, 2);
    put32(out, rate);
    // Bytes per second: two channels of four bytes, the same 8 that follows as the frame size.
    put32(out, rate * 8);
    put16(out, 8);
    put16(out, 32);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());

    // Written under a side name and renamed only once complete, so a failed write does not leave a
    // partial file at path.
    const std::string part = std::string(path) + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    const bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f && std::fclose(f) != 0) return 1;
    if (!ok || std::rename(part.c_str(), path) != 0) {
        std::fprintf(stderr, "lv2-audio-files: cannot write %s\n", path);
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}

// Returns 1 both for an unreadable file and for a difference; only the message on stderr tells
// them apart.
int compare(const char* a, const char* b) {
    Wav x, y;
    std::string error;
    if (!readWav(a, x, error) || !readWav(b, y, error)) {
        std::fprintf(stderr, "lv2-audio-files: %s\n", error.c_str());
        return 1;
    }
    if (x.channels != y.channels || x.rate != y.rate) {
        std::fprintf(stderr, "lv2-audio-files: %s has %u channels at %u Hz, %s %u at %u Hz\n", a, x.channels,
                     x.rate, b, y.channels, y.rate);
        return 1;
    }
    // The loop below indexes both files by the first one's size, so the sizes must match before
    // it.
    if (x.data.size() != y.data.size()) {
        std::fprintf(stderr, "lv2-audio-files: %s has %zu bytes of samples, %s %zu\n", a, x.data.size(), b,
                     y.data.size());
        return 1;
    }
    // Bytes are compared, not floats: == would call -0 and 0 equal and a NaN different from
    // itself.
    for (size_t i = 0; i + 4 <= x.data.size(); i += 4)
        if (std::memcmp(&x.data[i], &y.data[i], 4) != 0) {
            // Samples are interleaved: in stereo, i = 20 is sample 5, which is frame 2, channel 1.
            std::fprintf(stderr, "lv2-audio-files: frame %zu channel %zu differs: %08x, %08x\n",
                         i / 4 / x.channels, i / 4 % x.channels, u32(&x.data[i]), u32(&y.data[i]));
            return 1;
        }
    std::printf("%s: %zu frames, %u channels at %u Hz, the same bits\n", b, x.data.size() / 4 / x.channels,
                x.channels, x.rate);
    return 0;
}

} // namespace

// Exit code 2 is kept for wrong usage, apart from the 1 of a failed write or comparison.
int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "edge") == 0)
        return writeEdge(argv[2], static_cast<uint32_t>(std::atol(argv[3])), std::atof(argv[4]));
    if (argc == 4 && std::strcmp(argv[1], "same") == 0) return compare(argv[2], argv[3]);
    std::fprintf(stderr, "usage: lv2-audio-files edge OUT.wav RATE SECONDS | same A.wav B.wav\n");
    return 2;
}
