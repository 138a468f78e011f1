// The scope host's audio thread work per block (test signals, a looped WAV file) against the real-time
// budget of a 512-sample block at 44.1 kHz (11.6 ms), the WAV conversion of a whole file, and
// the display lock taken without contention.
#include "scopehost/audio/SampleSource.h"
#include "scopehost/audio/TestSignals.h"
#include "scopehost/audio/WavDecode.h"
#include "scopehost/audio/WavStream.h"
#include "scopehost/hostlib/ProcessGate.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int hostBlock = 512;

void perSample(benchmark::State& state, int samples) {
    state.counters["per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}

void BM_TestSignalBlock(benchmark::State& state) {
    SampleSource source = signalSource(static_cast<SignalKind>(state.range(0)), 44100);
    std::vector<double> left(hostBlock), right(hostBlock);
    for (auto _ : state) {
        readSource(source, left.data(), right.data(), hostBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    state.SetLabel(signalName(static_cast<SignalKind>(state.range(0))));
    perSample(state, hostBlock);
}
BENCHMARK(BM_TestSignalBlock)->DenseRange(centreSignal, demoSignal);

// A second of 16-bit stereo read from memory, looped: the stream's own cost without the disk.
void BM_LoopedWavBlock(benchmark::State& state) {
    std::vector<uint8_t> image(44 + 44100 * 4, 0);
    const uint8_t header[36] = {'R',  'I',  'F', 'F', 0,    0,    0, 0, 'W', 'A', 'V', 'E',
                                'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   2,   0,
                                0x44, 0xAC, 0,   0,   0x10, 0xB1, 2, 0, 4,   0,   16,  0};
    std::memcpy(image.data(), header, sizeof header);
    std::memcpy(image.data() + 36, "data\x10\xB1\x02\x00", 8); // 176400 bytes
    MemoryReader file(image.data(), image.size());
    WavStream wav;
    std::string error;
    if (!openWavStream(wav, file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SampleSource source = wavSource(wav);
    std::vector<double> left(hostBlock), right(hostBlock);
    for (auto _ : state) {
        readSource(source, left.data(), right.data(), hostBlock);
        benchmark::DoNotOptimize(left.data());
    }
    perSample(state, hostBlock);
}
BENCHMARK(BM_LoopedWavBlock);

// One second of stereo at 44.1 kHz, by bits per sample (32 and 33 stand for PCM and float).
void BM_DecodeWavSecond(benchmark::State& state) {
    const int bits = state.range(0) == 33 ? 32 : static_cast<int>(state.range(0));
    WavFormat format;
    format.encoding = state.range(0) == 33 ? wavFloat : wavPcm;
    format.channels = 2;
    format.sampleRate = 44100;
    format.bitsPerSample = bits;
    format.blockAlign = 2 * bits / 8;
    std::vector<uint8_t> data(static_cast<size_t>(format.blockAlign) * 44100);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37);
    if (format.encoding == wavFloat)
        for (size_t i = 3; i < data.size(); i += 4)
            data[i] = 0x3E; // finite values
    StereoClip clip;
    std::string error;
    for (auto _ : state) {
        decodeWavData(format, data.data(), data.size(), clip, error);
        benchmark::DoNotOptimize(clip.left.data());
    }
    state.SetLabel(describeWavFormat(format));
    perSample(state, 44100);
}
BENCHMARK(BM_DecodeWavSecond)->Arg(16)->Arg(24)->Arg(32)->Arg(33);

void BM_ProcessGateRoundTrip(benchmark::State& state) {
    ProcessGate gate;
    for (auto _ : state) {
        gate.enterProcess();
        gate.leaveProcess();
        gate.beginDisplay();
        gate.endDisplay();
    }
}
BENCHMARK(BM_ProcessGateRoundTrip);

} // namespace
