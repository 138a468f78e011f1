/*
 * Hands out audio in blocks from either a looped clip or a generated signal, chosen by whether
 * clip is set. Each of the two keeps its own position, which readSource moves on by the frames it
 * delivers and seekSource replaces, so consecutive reads join without a gap.
 */
#include "tools/core/SampleSource.h"

#include <cmath>

#include "host/HostCallback.h"

SampleSource clipSource(const StereoClip& clip) {
    SampleSource s;
    s.clip = &clip;
    s.signal.sampleRate = clip.sampleRate;
    return s;
}

SampleSource signalSource(SignalKind kind, double sampleRate) {
    SampleSource s;
    s.signal.kind = kind;
    s.signal.sampleRate = sampleRate;
    return s;
}

double sourceRate(const SampleSource& source) {
    return source.clip ? static_cast<double>(source.clip->sampleRate) : source.signal.sampleRate;
}

void readSource(SampleSource& source, double* left, double* right, int n) {
    if (n <= 0) return;
    if (!source.clip) return renderTestSignal(source.signal, left, right, n);
    const int64_t frames = static_cast<int64_t>(source.clip->frames());
    // An empty clip plays as silence; it also has to be caught before the modulo below, which
    // would divide by zero.
    if (frames == 0) {
        for (int i = 0; i < n; ++i)
            left[i] = right[i] = 0.0;
        return;
    }
    int64_t at = source.clipPosition % frames;
    for (int i = 0; i < n; ++i) {
        left[i] = source.clip->left[static_cast<size_t>(at)];
        right[i] = source.clip->right[static_cast<size_t>(at)];
        if (++at == frames) at = 0;
    }
    source.clipPosition = at;
}

void seekSource(SampleSource& source, double seconds) {
    const double rate = sourceRate(source);
    // Negative, infinite and NaN times all become frame 0. At 44100 Hz, 1.5 s is frame 66150,
    // which in a clip of 44100 frames wraps to 22050.
    double at = seconds > 0 && std::isfinite(seconds) ? std::floor(seconds * rate) : 0.0;
    if (at > 1e15) at = 1e15; // far beyond any run, still exact as a sample count
    if (!source.clip) {
        source.signal.position = static_cast<int64_t>(at);
        return;
    }
    const int64_t frames = static_cast<int64_t>(source.clip->frames());
    source.clipPosition = frames > 0 ? static_cast<int64_t>(std::fmod(at, static_cast<double>(frames))) : 0;
}

double hostFullScale(int32_t sampleFormat) {
    return sampleFormat == sampleFormatInt32 ? 2147483392.0 : 32768.0;
}
