/*
 * Checks a format chunk and turns raw sample bytes into left and right channels at full scale 1.
 * parseWavFormat gathers the fields into a WavFormat, and both converters rely on that to find the
 * samples in each frame. One decodes a whole buffer into a clip of floats, the other fills the
 * caller's doubles block by block; both scale the samples alike.
 */
#include "scopehost/audio/WavDecode.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

namespace {

const uint16_t tagPcm = 1;
const uint16_t tagFloat = 3;
const uint16_t tagExtensible = 0xFFFE;
// The fixed tail of the extensible sub-format GUIDs; the first two bytes carry the plain tag.
const uint8_t subFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t u32(const uint8_t* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would
    // overflow when shifted by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string tagName(uint16_t tag) {
    switch (tag) {
    case 2:
        return "ADPCM";
    case 6:
        return "A-law";
    case 7:
        return "mu-law";
    case 0x11:
        return "IMA ADPCM";
    case 0x55:
        return "MPEG layer 3";
    default:
        return "format tag " + std::to_string(tag);
    }
}

// Bounds what sampleAt can meet after parsing: 64 bits means float, and the default case of its
// PCM switch is 32 bits.
bool supportedBits(WavEncoding encoding, int bits) {
    if (encoding == wavFloat) return bits == 32 || bits == 64;
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

float sampleAt(const WavFormat& f, const uint8_t* p) {
    if (f.encoding == wavFloat) {
        double v;
        if (f.bitsPerSample == 32) {
            float x;
            // Copied instead of cast, since a sample may start at any address.
            std::memcpy(&x, p, 4);
            v = x;
        } else {
            std::memcpy(&v, p, 8);
        }
        // Tested before narrowing, because converting a double outside the float range is
        // undefined. Infinities fail the comparison as well.
        return std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f; // NaN fails too
    }
    switch (f.bitsPerSample) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
        return (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
    case 16:
        return static_cast<int16_t>(u16(p)) * (1.0f / 32768.0f);
    case 24: {
        const uint32_t raw = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                             (static_cast<uint32_t>(p[2]) << 16);
        // Bytes FF FF FF make 16777215, less 16777216 is -1; 0x7FFFFF stays 8388607.
        const int32_t v = static_cast<int32_t>(raw) - ((raw & 0x800000u) ? 0x1000000 : 0); // sign in bit 23
        return static_cast<float>(v * (1.0 / 8388608.0));
    }
    default:
        // Scaled as a double and rounded once to float, which cannot hold all 32 bits: the largest
        // positive sample becomes exactly 1.
        return static_cast<float>(static_cast<int32_t>(u32(p)) * (1.0 / 2147483648.0));
    }
}

} // namespace

bool parseWavFormat(const uint8_t* chunk, size_t size, WavFormat& format, std::string& error) {
    if (!chunk || size < 16) {
        error = "format chunk too short (" + std::to_string(size) + " bytes, at least 16 needed)";
        return false;
    }
    uint16_t tag = u16(chunk);
    const int channels = u16(chunk + 2);
    const uint32_t rate = u32(chunk + 4);
    const int blockAlign = u16(chunk + 12);
    const int bits = u16(chunk + 14);

    if (tag == tagExtensible) {
        // 40 is the 16 plain bytes, the 2 of cbSize and the 22 of the extension: valid bits (2),
        // channel mask (4) and GUID (16).
        if (size < 40) {
            error = "extensible format chunk too short (" + std::to_string(size) + " bytes, 40 needed)";
            return false;
        }
        const int extension = u16(chunk + 16);
        if (extension < 22) {
            error = "extensible format chunk declares " + std::to_string(extension) +
                    " extension bytes (cbSize), 22 needed";
            return false;
        }
        const int validBits = u16(chunk + 18);
        // The valid bits are only checked, not kept: 20 valid bits in a 24-bit container are
        // decoded and scaled as 24-bit samples.
        if (validBits == 0 || validBits > bits) {
            error = "the extensible format declares " + std::to_string(validBits) + " valid bits in a " +
                    std::to_string(bits) + "-bit container";
            return false;
        }
        const uint8_t* guid = chunk + 24;
        if (std::memcmp(guid + 2, subFormatTail, sizeof subFormatTail) != 0) {
            error = "unsupported encoding (extensible sub-format is not PCM or float)";
            return false;
        }
        // From here on the sub-format's tag stands in for the extensible one, so both forms go
        // through the same checks.
        tag = u16(guid);
    }
    if (tag != tagPcm && tag != tagFloat) {
        error = "unsupported encoding (" + tagName(tag) + "); PCM and IEEE float only";
        return false;
    }
    const WavEncoding encoding = tag == tagPcm ? wavPcm : wavFloat;
    if (channels == 0) {
        error = "the file declares zero channels";
        return false;
    }
    // With samples of at most 8 bytes this keeps a frame within 512 bytes, which readWavFrames
    // counts on for its block buffer.
    if (channels > wavMaxChannels) {
        error = "the file declares " + std::to_string(channels) + " channels (at most " +
                std::to_string(wavMaxChannels) + ")";
        return false;
    }
    if (rate < wavMinSampleRate || rate > wavMaxSampleRate) {
        error = "unsupported sample rate " + std::to_string(rate) + " Hz (" +
                std::to_string(wavMinSampleRate) + " to " + std::to_string(wavMaxSampleRate) +
                " Hz are played)";
        return false;
    }
    if (!supportedBits(encoding, bits)) {
        error = "unsupported encoding (" + std::to_string(bits) + "-bit " +
                (encoding == wavPcm ? "PCM" : "float") + ")";
        return false;
    }
    // Stereo at 24 bits must give 6. Passing this also proves the frame size is not zero, so
    // callers may divide by it.
    if (blockAlign != channels * bits / 8) {
        error = "frame size " + std::to_string(blockAlign) + " bytes does not match " +
                std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
        return false;
    }
    // Filled in only after every check, so a rejected chunk leaves the caller's format as it was.
    format.encoding = encoding;
    format.channels = channels;
    format.sampleRate = rate;
    format.bitsPerSample = bits;
    format.blockAlign = blockAlign;
    return true;
}

bool decodeWavData(const WavFormat& format, const uint8_t* data, size_t size, StereoClip& clip,
                   std::string& error) {
    // A default WavFormat has a frame size of 0 and must stop here, before the division below.
    if (format.blockAlign <= 0 || format.channels <= 0 ||
        format.blockAlign != format.channels * format.bitsPerSample / 8) {
        error = "invalid sample format";
        return false;
    }
    // Integer division drops the part frame: 10 bytes in frames of 4 give 2 frames. Null data
    // counts as none.
    const size_t frames = data ? size / static_cast<size_t>(format.blockAlign) : 0;
    if (frames == 0) {
        error = "the file holds no samples";
        return false;
    }
    try {
        clip.left.resize(frames);
        clip.right.resize(frames);
    } catch (const std::bad_alloc&) {
        // The left channel may have grown before the right one failed; clearing both keeps their
        // lengths equal.
        clip.left.clear();
        clip.right.clear();
        error = "the file is too large to hold in memory (" + std::to_string(frames) + " frames)";
        return false;
    }
    const size_t step = static_cast<size_t>(format.blockAlign);
    // Byte offset of the right sample within a frame: 2 for 16-bit stereo, 0 for mono, so that
    // both channels read the same sample.
    const size_t second = format.channels > 1 ? static_cast<size_t>(format.bitsPerSample / 8) : 0;
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* frame = data + i * step;
        clip.left[i] = sampleAt(format, frame);
        clip.right[i] = sampleAt(format, frame + second);
    }
    clip.sampleRate = format.sampleRate;
    return true;
}

// Checks nothing itself: `data` must hold frames * blockAlign bytes and both outputs `frames`
// values. Zero frames write nothing, as when readWavFrames gets no whole frame from a read.
void convertWavFrames(const WavFormat& format, const uint8_t* data, size_t frames, double* left,
                      double* right) {
    const size_t step = static_cast<size_t>(format.blockAlign);
    const size_t second = format.channels > 1 ? static_cast<size_t>(format.bitsPerSample / 8) : 0;
    // The common case, 16-bit PCM, without asking the format for every sample: a third of the time.
    if (format.encoding == wavPcm && format.bitsPerSample == 16) {
        for (size_t i = 0; i < frames; ++i) {
            const uint8_t* frame = data + i * step;
            // Dividing a 16-bit value by a power of two is exact in float, so this path gives the
            // same values as sampleAt.
            left[i] = static_cast<int16_t>(u16(frame)) * (1.0f / 32768.0f);
            right[i] = static_cast<int16_t>(u16(frame + second)) * (1.0f / 32768.0f);
        }
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* frame = data + i * step;
        left[i] = sampleAt(format, frame);
        right[i] = sampleAt(format, frame + second);
    }
}

std::string describeWavFormat(const WavFormat& format) {
    std::string text =
        std::to_string(format.bitsPerSample) + "-bit " + (format.encoding == wavPcm ? "PCM" : "float");
    text += ", " + std::to_string(format.channels) + (format.channels == 1 ? " channel, " : " channels, ");
    return text + std::to_string(format.sampleRate) + " Hz";
}
