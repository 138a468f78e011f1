// Fuzz target: a "fmt " chunk and a "data" chunk from a hostile file, through parseWavFormat and
// decodeWavData as the host reads them. An accepted format must be one the decoder can read
// within the frame; decoded samples must be the file's own, finite and at full scale 1.
//
// Input: u8 size of the format chunk (taken modulo 48), the chunk's bytes, then the data bytes.

#include "scopehost/audio/WavDecode.h"
#include "tests/fuzz/FuzzInput.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

FUZZ_UNTRACED void checkSamples(const WavFormat& f, const uint8_t* data, size_t size,
                                const StereoClip& clip) {
    const size_t frames = size / static_cast<size_t>(f.blockAlign);
    FUZZ_CHECK(clip.frames() == frames && clip.right.size() == frames);
    FUZZ_CHECK(clip.sampleRate == f.sampleRate);
    const size_t bytes = static_cast<size_t>(f.bitsPerSample / 8);
    for (size_t i = 0; i < frames; ++i) {
        const float values[2] = {clip.left[i], clip.right[i]};
        for (int ch = 0; ch < 2; ++ch) {
            const float x = values[ch];
            const uint8_t* p = data + i * f.blockAlign + (f.channels > 1 ? ch * bytes : 0);
            if (f.encoding == wavPcm) {
                FUZZ_CHECK(x >= -1.0f && x <= 1.0f);
                continue;
            }
            if (f.bitsPerSample == 32) {
                float v;
                std::memcpy(&v, p, 4);
                FUZZ_CHECK(std::isfinite(v) ? floatBits(x) == floatBits(v) : x == 0.0f);
            } else {
                double v;
                std::memcpy(&v, p, 8);
                FUZZ_CHECK(std::isfinite(x));
                FUZZ_CHECK(std::fabs(v) <= FLT_MAX ? x == static_cast<float>(v) : x == 0.0f);
            }
        }
        if (f.channels == 1) FUZZ_CHECK(floatBits(clip.left[i]) == floatBits(clip.right[i]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const size_t chunkSize = in.u8() % 48;
    // The chunk in a buffer of exactly its size, so that any read past it is caught.
    std::vector<uint8_t> chunk(chunkSize);
    for (size_t i = 0; i < chunkSize; ++i)
        chunk[i] = in.u8();
    const std::vector<uint8_t> samples(data + in.pos, data + size);

    WavFormat format;
    std::string error;
    if (!parseWavFormat(chunkSize ? chunk.data() : nullptr, chunkSize, format, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(format.channels >= 1 && format.channels <= wavMaxChannels);
    FUZZ_CHECK(format.sampleRate >= wavMinSampleRate && format.sampleRate <= wavMaxSampleRate);
    FUZZ_CHECK(format.encoding == wavPcm || format.encoding == wavFloat);
    const int bits = format.bitsPerSample;
    FUZZ_CHECK(format.encoding == wavPcm ? bits == 8 || bits == 16 || bits == 24 || bits == 32
                                         : bits == 32 || bits == 64);
    FUZZ_CHECK(format.blockAlign == format.channels * bits / 8);
    FUZZ_CHECK(!describeWavFormat(format).empty());

    StereoClip clip;
    error.clear();
    const uint8_t* bytes = samples.empty() ? nullptr : samples.data();
    if (!decodeWavData(format, bytes, samples.size(), clip, error)) {
        FUZZ_CHECK(samples.size() < static_cast<size_t>(format.blockAlign));
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    checkSamples(format, bytes, samples.size(), clip);
    return 0;
}
