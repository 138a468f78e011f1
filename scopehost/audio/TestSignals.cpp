#include "scopehost/audio/TestSignals.h"

#include <cctype>
#include <cmath>

namespace {

const double twoPi = 6.283185307179586;
const double halfPi = 1.5707963267948966;

// A chord of three partials at incommensurate frequencies, so that a picture's points spread
// along the whole line instead of repeating a few positions. Peak below 0.95.
const double toneHz[3] = {220.0, 277.18, 329.63};
const double toneLevel[3] = {0.45, 0.3, 0.2};

double phaseOf(int64_t position, double hz, double rate) {
    const double cycles = static_cast<double>(position) * (hz / rate);
    return twoPi * (cycles - std::floor(cycles)); // reduced, so long runs keep their precision
}

double tone(int64_t position, double rate) {
    double v = 0.0;
    for (int k = 0; k < 3; ++k)
        v += toneLevel[k] * std::sin(phaseOf(position, toneHz[k], rate));
    return v;
}

// Counter-based noise: the same position always gives the same value, whatever was sought.
uint64_t mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Four uniforms summed: close to Gaussian, so independent channels make a round cloud, not
// the square of plain uniform noise. Within +-0.8.
double noise(int64_t position, uint64_t channel) {
    const uint64_t bits = mix(static_cast<uint64_t>(position) * 2 + channel);
    double sum = 0.0;
    for (int k = 0; k < 4; ++k)
        sum += static_cast<double>((bits >> (16 * k)) & 0xFFFF) / 32767.5 - 1.0;
    return 0.2 * sum;
}

SignalKind partAt(const TestSignal& s, int64_t position, int64_t& partStart) {
    const int64_t partLength = static_cast<int64_t>(demoPartSeconds * s.sampleRate);
    if (partLength <= 0) {
        partStart = 0;
        return demoParts[0];
    }
    const int64_t part = position / partLength;
    partStart = part * partLength;
    return demoParts[part % 4];
}

void renderOne(SignalKind kind, int64_t position, int64_t sweepStart, double rate, double& l, double& r) {
    switch (kind) {
    case centreSignal:
        l = r = tone(position, rate);
        break;
    case wideSignal:
        l = noise(position, 0);
        r = noise(position, 1);
        break;
    case antiphaseSignal:
        l = tone(position, rate);
        r = -l;
        break;
    case panSignal: {
        // Constant power: the level stays, only the direction moves.
        const double sweep = panSweepSeconds * rate;
        double p = sweep > 0 ? static_cast<double>(position - sweepStart) / sweep : 0.0;
        p -= std::floor(p);
        const double theta = halfPi * p, v = tone(position, rate);
        l = std::cos(theta) * v;
        r = std::sin(theta) * v;
        break;
    }
    default:
        l = r = 0.0;
        break;
    }
}

} // namespace

const char* signalName(SignalKind kind) {
    const SignalInfo* info = signalInfo(kind);
    return info ? info->name : "";
}

const char* signalDescription(SignalKind kind) {
    const SignalInfo* info = signalInfo(kind);
    return info ? info->description : "";
}

const SignalInfo* signalInfo(SignalKind kind) {
    for (const SignalInfo& info : signalTable)
        if (info.kind == kind) return &info;
    return nullptr;
}

bool findSignal(const std::string& name, SignalKind& kind) {
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const SignalInfo& info : signalTable)
        if (lower == info.name) {
            kind = info.kind;
            return true;
        }
    if (lower == "center" || lower == "mono")
        kind = centreSignal;
    else if (lower == "out-of-phase" || lower == "outofphase")
        kind = antiphaseSignal;
    else
        return false;
    return true;
}

void renderTestSignal(TestSignal& s, double* left, double* right, int n) {
    for (int i = 0; i < n; ++i) {
        const int64_t at = s.position + i;
        SignalKind kind = s.kind;
        int64_t sweepStart = 0;
        if (kind == demoSignal) kind = partAt(s, at, sweepStart);
        renderOne(kind, at, sweepStart, s.sampleRate, left[i], right[i]);
    }
    if (n > 0) s.position += n;
}
