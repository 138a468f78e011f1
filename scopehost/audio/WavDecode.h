// WAV contents for the host: the "fmt " chunk checked and the "data" chunk turned into two
// channels at full scale 1. The chunk walk is scopehost/audio/WavStream.
// Every input may be hostile: each function answers false with a one-line reason instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum WavEncoding : int {
    wavPcm = 1,   // signed integers (unsigned for 8 bits), little-endian
    wavFloat = 3, // IEEE float
};

struct WavFormat {
    WavEncoding encoding = wavPcm;
    int channels = 0;
    uint32_t sampleRate = 0;
    int bitsPerSample = 0; // container bits: 8, 16, 24, 32 (PCM), 32 or 64 (float)
    int blockAlign = 0;    // bytes per frame: channels * bitsPerSample / 8
};

// Two channels at full scale 1; a mono file gives the same samples on both.
struct StereoClip {
    std::vector<float> left;
    std::vector<float> right;
    uint32_t sampleRate = 0;
    size_t frames() const { return left.size(); }
};

// The rates the host plays, for files as for its test signals (--rate).
const uint32_t wavMinSampleRate = 1000;
const uint32_t wavMaxSampleRate = 768000;
const int wavMaxChannels = 64;

// Reads a "fmt " chunk body of `size` bytes: plain PCM, IEEE float and the extensible form of
// both. Rejects unknown encodings, bit depths other than those above, zero channels, a sample
// rate outside wavMinSampleRate..wavMaxSampleRate, a frame size that disagrees with the
// channels and bits, and an extensible form whose valid bits are 0 or more than its container.
bool parseWavFormat(const uint8_t* chunk, size_t size, WavFormat& format, std::string& error);

// Converts the whole frames among `size` data bytes (a trailing part frame is dropped); from
// more than two channels the first two are taken. Non-finite float samples, and doubles beyond
// the float range, become 0, so one bad sample cannot poison the scope's smoothing. False when
// not one frame is there.
bool decodeWavData(const WavFormat& format, const uint8_t* data, size_t size, StereoClip& clip,
                   std::string& error);

// The same conversion for `frames` whole frames at `data`, into doubles; the format must be
// one parseWavFormat accepted.
void convertWavFrames(const WavFormat& format, const uint8_t* data, size_t frames, double* left,
                      double* right);

// "16-bit PCM, 2 channels, 44100 Hz" for messages.
std::string describeWavFormat(const WavFormat& format);
