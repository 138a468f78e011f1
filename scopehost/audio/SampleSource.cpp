/*
 * Serves stereo blocks from one of two origins, a WAV stream or a generated signal, picked at each
 * call by whether `wav` is set. The play position lives in the stream or in the signal, so reads
 * and seeks move the same state and each read goes on where the last one stopped.
 */
#include "scopehost/audio/SampleSource.h"

#include <cmath>

#include "abi/HostCallback.h"

SampleSource wavSource(WavStream& wav) {
    SampleSource s;
    s.wav = &wav;
    s.signal.sampleRate = wav.layout.format.sampleRate;
    return s;
}

SampleSource signalSource(SignalKind kind, double sampleRate) {
    SampleSource s;
    s.signal.kind = kind;
    s.signal.sampleRate = sampleRate;
    return s;
}

double sourceRate(const SampleSource& source) {
    return source.wav ? static_cast<double>(source.wav->layout.format.sampleRate) : source.signal.sampleRate;
}

void readSource(SampleSource& source, double* left, double* right, int n) {
    if (n <= 0) return;
    if (!source.wav) return renderTestSignal(source.signal, left, right, n);
    size_t done = 0;
    const size_t want = static_cast<size_t>(n);
    bool wrapped = false; // one wrap per read with nothing read after it is the end
    while (done < want) {
        const size_t got = readWavFrames(*source.wav, left + done, right + done, want - done);
        done += got;
        if (done == want) break;
        // A short read without failure means the end of the file: 250 frames from a 100-frame file
        // come as 100, 100 and 50, with a seek to 0 between them.
        if (source.wav->failed || (got == 0 && wrapped)) break;
        seekWavFrame(*source.wav, 0);
        wrapped = got == 0;
    }
    for (; done < want; ++done)
        left[done] = right[done] = 0.0;
}

void seekSource(SampleSource& source, double seconds) {
    const double rate = sourceRate(source);
    double at = seconds > 0 && std::isfinite(seconds) ? std::floor(seconds * rate) : 0.0;
    if (at > 1e15) at = 1e15; // far beyond any run, still exact as a sample count
    if (!source.wav) {
        source.signal.position = static_cast<int64_t>(at);
        return;
    }
    const double frames = static_cast<double>(source.wav->layout.frames);
    // Whole loops drop out: frame 441000 of a 100000-frame file becomes 41000.
    seekWavFrame(*source.wav, frames > 0 ? static_cast<uint64_t>(std::fmod(at, frames)) : 0);
}

double hostFullScale(int32_t sampleFormat) {
    return fullScaleOf(sampleFormat);
}
