// Signals with known answers for the report's measures: music-like material (pink noise, chords
// of harmonic tones, a drum hit), a bass-heavy mix, a fractional delay, and the filters an
// engineer would put on one channel (crossovers, all-pass sections).
#pragma once

#include "graph/math/Angles.h"
#include "scopehost/report/BandCorrelation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace reportsignals {

struct Noise {
    uint32_t state;
    double next() { // uniform in [-1, 1)
        state = state * 1664525u + 1013904223u;
        return (state >> 8) * (2.0 / 16777216.0) - 1.0;
    }
};

// Pink noise (Kellet's filter), a three-note chord of eight harmonics and a bass tone that change
// every 250 ms, and a drum hit every half second: some weight in every band, as a mix has.
inline std::vector<double> makeMusicLike(double rate, size_t frames, uint32_t seed) {
    Noise r{seed};
    std::vector<double> v(frames);
    double b[7] = {};
    double notes[3] = {220, 277, 330}, bass = 55;
    const size_t change = static_cast<size_t>(rate / 4);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (i % change == 0) {
            for (double& f : notes)
                f = 150 * std::pow(2.0, static_cast<int>((r.next() + 1) * 18) / 12.0);
            bass = 40 * std::pow(2.0, static_cast<int>((r.next() + 1) * 6) / 12.0);
        }
        double x = 0.08 * std::sin(2 * pi * bass * t);
        for (int k = 0; k < 3; ++k)
            for (int h = 1; h <= 8; ++h)
                x += 0.04 / h * std::sin(2 * pi * notes[k] * h * t + k + h);
        const double w = r.next();
        b[0] = 0.99886 * b[0] + w * 0.0555179;
        b[1] = 0.99332 * b[1] + w * 0.0750759;
        b[2] = 0.96900 * b[2] + w * 0.1538520;
        b[3] = 0.86650 * b[3] + w * 0.3104856;
        b[4] = 0.55000 * b[4] + w * 0.5329522;
        b[5] = -0.7616 * b[5] - w * 0.0168980;
        x += 0.05 * (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362);
        b[6] = w * 0.115926;
        const double beat = std::fmod(t, 0.5);
        if (beat < 0.05) x += 0.3 * std::exp(-beat * 60) * r.next();
        v[i] = x;
    }
    return v;
}

// The same, made once for a test binary's run (it takes some 20 ms a second of audio).
inline std::vector<double> musicLike(double rate, size_t frames, uint32_t seed) {
    struct Made {
        double rate;
        uint32_t seed;
        std::vector<double> samples;
    };
    static std::vector<Made> made;
    for (const Made& m : made)
        if (m.rate == rate && m.seed == seed && m.samples.size() >= frames)
            return std::vector<double>(m.samples.begin(), m.samples.begin() + static_cast<long>(frames));
    made.push_back(
        {rate, seed, makeMusicLike(rate, std::max<size_t>(frames, static_cast<size_t>(4 * rate)), seed)});
    return std::vector<double>(made.back().samples.begin(),
                               made.back().samples.begin() + static_cast<long>(frames));
}

// A bass line of 110 Hz and its octave under a 220 Hz note of eight harmonics, a little noise and a
// drum: most of the energy below 200 Hz, the rest a period of the bass apart.
inline std::vector<double> bassHeavy(double rate, size_t frames) {
    Noise r{5};
    std::vector<double> v(frames);
    double low = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double x = 0.4 * std::sin(2 * pi * 110 * t) + 0.1 * std::sin(4 * pi * 110 * t);
        for (int h = 1; h <= 8; ++h)
            x += 0.05 / h * std::sin(2 * pi * 220 * h * t + h);
        low = 0.9 * low + 0.1 * r.next();
        x += 0.05 * low;
        const double beat = std::fmod(t, 0.5);
        if (beat < 0.05) x += 0.3 * std::exp(-beat * 60) * r.next();
        v[i] = x;
    }
    return v;
}

inline std::vector<double> whiteNoise(size_t frames, uint32_t seed, double level = 0.4) {
    Noise r{seed};
    std::vector<double> v(frames);
    for (double& x : v)
        x = level * r.next();
    return v;
}

// `source` from frame `from` on, `frames` of it, `delay` frames later (any fraction): a
// Hann-windowed sinc of 65 taps, so `from` must leave 40 frames either side.
inline std::vector<double> delayed(const std::vector<double>& source, size_t from, size_t frames,
                                   double delay) {
    const double whole = std::floor(delay), part = delay - whole;
    std::vector<double> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int k = -32; k <= 32; ++k) {
            const double x = k - part;
            const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(pi * x) / (pi * x);
            const double window = 0.5 + 0.5 * std::cos(pi * x / 33);
            const long at = static_cast<long>(from + i) - static_cast<long>(whole) - k;
            sum += source[static_cast<size_t>(at)] * sinc * window;
        }
        out[i] = sum;
    }
    return out;
}

struct Biquad {
    BiquadCoefficients c;
    double z1 = 0, z2 = 0;
    double step(double x) {
        const double y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }
};

inline std::vector<double> filtered(const std::vector<double>& x, const BiquadCoefficients& c,
                                    int sections = 1) {
    std::vector<double> y = x;
    for (int s = 0; s < sections; ++s) {
        Biquad f{c};
        for (double& v : y)
            v = f.step(v);
    }
    return y;
}

// Linkwitz-Riley, 4th order: the report's own crossover.
inline std::vector<double> lowPassed(const std::vector<double>& x, double hz, double rate) {
    return filtered(x, butterworthLowPass(hz, rate), 2);
}
inline std::vector<double> highPassed(const std::vector<double>& x, double hz, double rate) {
    return filtered(x, butterworthHighPass(hz, rate), 2);
}

// All-pass sections: level flat at every frequency, phase turning through the corner.
inline std::vector<double> allPassFirst(const std::vector<double>& x, double hz, double rate) {
    const double t = std::tan(pi * hz / rate), a = (t - 1) / (t + 1);
    BiquadCoefficients c;
    c.b0 = a;
    c.b1 = 1;
    c.b2 = 0;
    c.a1 = a;
    c.a2 = 0;
    return filtered(x, c);
}
inline std::vector<double> allPassSecond(const std::vector<double>& x, double hz, double rate) {
    const double w = 2 * pi * hz / rate, alpha = std::sin(w) / (2 * std::sqrt(0.5)), a0 = 1 + alpha;
    BiquadCoefficients c;
    c.b0 = (1 - alpha) / a0;
    c.b1 = -2 * std::cos(w) / a0;
    c.b2 = 1;
    c.a1 = c.b1;
    c.a2 = c.b0;
    return filtered(x, c);
}

} // namespace reportsignals

#include "scopehost/report/PhaseWindows.h"

namespace reportsignals {

// The index-th window of 0.1 s at 44.1 kHz whose steps each have this correlation and mean square
// (a correlation of 99: silence), its measures from its sums as the report makes them.
inline PhaseWindow windowOf(int64_t index, double correlation, double meanSquare = 0.1) {
    PhaseWindow w;
    w.index = index;
    w.startFrame = index * 4410;
    w.startSeconds = 0.1 * static_cast<double>(index);
    w.seconds = 0.1;
    w.stepCount = phaseStepsPerWindow;
    for (int k = 0; k < phaseStepsPerWindow; ++k) {
        PhaseStep& s = w.steps[static_cast<size_t>(k)];
        s.startSeconds = w.startSeconds + 0.01 * k;
        s.seconds = 0.01;
        s.sums.frames = 441;
        if (correlation != 99) {
            s.sums.sumLL = s.sums.sumRR = 441 * meanSquare;
            s.sums.sumLR = 441 * meanSquare * correlation;
            s.sums.peakL = s.sums.peakR = std::sqrt(meanSquare);
        }
        addSums(w.sums, s.sums);
    }
    w.measures = measurePhase(w.sums);
    return w;
}

} // namespace reportsignals
