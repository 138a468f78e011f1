// Fuzz target: a hostile file through the streamed WAV reader as the host plays it. An accepted
// file's data must lie inside the file; reads in blocks of any size must give exactly the frames
// it holds, each the decoder's value of its own bytes, and a seek must land where it says.
//
// Input: u16 frames per read (1 + value % 4096), u8 where to seek (a share of the frames in
// 256ths), then the file's bytes.

#include "scopehost/audio/WavStream.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

FUZZ_UNTRACED void checkFrames(const WavLayout& layout, const std::vector<uint8_t>& file, uint64_t first,
                               const double* left, const double* right, size_t n) {
    const size_t align = static_cast<size_t>(layout.format.blockAlign);
    std::vector<double> l(n), r(n);
    convertWavFrames(layout.format, file.data() + layout.dataOffset + first * align, n, l.data(), r.data());
    for (size_t i = 0; i < n; ++i) {
        FUZZ_CHECK(std::isfinite(left[i]) && std::isfinite(right[i]));
        FUZZ_CHECK(doubleBits(left[i]) == doubleBits(l[i]) && doubleBits(right[i]) == doubleBits(r[i]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const size_t perRead = 1 + in.u16() % 4096;
    const unsigned seekShare = in.u8();
    const std::vector<uint8_t> file(data + in.pos, data + size);

    MemoryReader reader(file.data(), file.size());
    WavStream wav;
    std::string error;
    if (!openWavStream(wav, reader, error)) {
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    const WavLayout& layout = wav.layout;
    const uint64_t align = static_cast<uint64_t>(layout.format.blockAlign);
    FUZZ_CHECK(layout.frames > 0);
    FUZZ_CHECK(layout.format.sampleRate >= wavMinSampleRate && layout.format.sampleRate <= wavMaxSampleRate);
    FUZZ_CHECK(layout.dataOffset >= 12 && layout.dataOffset <= file.size());
    FUZZ_CHECK(layout.frames <= (file.size() - layout.dataOffset) / align);

    std::vector<double> left(perRead), right(perRead);
    uint64_t at = 0;
    for (;;) {
        const size_t got = readWavFrames(wav, left.data(), right.data(), perRead);
        FUZZ_CHECK(got <= perRead && wav.position == at + got);
        checkFrames(layout, file, at, left.data(), right.data(), got);
        at += got;
        if (got < perRead) break;
    }
    FUZZ_CHECK(!wav.failed && at == layout.frames);

    const uint64_t target = layout.frames * seekShare / 256;
    seekWavFrame(wav, target);
    const size_t got = readWavFrames(wav, left.data(), right.data(), 1);
    FUZZ_CHECK(got == (target < layout.frames ? 1u : 0u));
    checkFrames(layout, file, target, left.data(), right.data(), got);
    return 0;
}
