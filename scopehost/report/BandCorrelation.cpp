#include "scopehost/report/BandCorrelation.h"

#include "graph/math/Angles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

inline double finiteOrZero(double v) {
    return std::fabs(v) <= FLT_MAX ? v : 0.0;
}

const double maxEdgeShare = 0.45;

BiquadCoefficients butterworth(double edgeHz, double rate, bool high) {
    const double w = 2 * pi * edgeHz / rate;
    const double cosw = std::cos(w), alpha = std::sin(w) / (2 * std::sqrt(0.5)); // Q = 1 / sqrt(2)
    const double a0 = 1 + alpha;
    BiquadCoefficients c;
    if (high) {
        c.b0 = (1 + cosw) / 2 / a0;
        c.b1 = -(1 + cosw) / a0;
    } else {
        c.b0 = (1 - cosw) / 2 / a0;
        c.b1 = (1 - cosw) / a0;
    }
    c.b2 = c.b0;
    c.a1 = -2 * cosw / a0;
    c.a2 = (1 - alpha) / a0;
    return c;
}

// One sample of one channel through both sections of a crossover filter.
inline double step(const BiquadCoefficients& c, double (&s)[2][2][2], int ch, double x) {
    for (int k = 0; k < 2; ++k) {
        double* z = s[k][ch];
        const double y = c.b0 * x + z[0];
        z[0] = c.b1 * x - c.a1 * y + z[1];
        z[1] = c.b2 * x - c.a2 * y;
        x = y;
    }
    return x;
}

inline void addPair(PhaseSums& s, double l, double r) {
    s.sumL += l;
    s.sumR += r;
    s.sumLL += l * l;
    s.sumRR += r * r;
    s.sumLR += l * r;
    s.peakL = std::max(s.peakL, std::fabs(l));
    s.peakR = std::max(s.peakR, std::fabs(r));
}

} // namespace

const char* bandName(int band) {
    static const char* const names[bandCount] = {"low", "mid", "high"};
    return band >= 0 && band < bandCount ? names[band] : "";
}

bool bandAvailable(int band, double rate) {
    const bool lowEdge = bandLowEdgeHz < maxEdgeShare * rate, highEdge = bandHighEdgeHz < maxEdgeShare * rate;
    switch (band) {
    case bandLow:
        return lowEdge;
    case bandMid:
        return lowEdge;
    case bandHigh:
        return lowEdge && highEdge;
    default:
        return false;
    }
}

BiquadCoefficients butterworthLowPass(double edgeHz, double rate) {
    return butterworth(edgeHz, rate, false);
}

BiquadCoefficients butterworthHighPass(double edgeHz, double rate) {
    return butterworth(edgeHz, rate, true);
}

BandCorrelation::BandCorrelation(double sampleRate) : cut_(sampleRate) {
    const double rate = cut_.sampleRate();
    for (int b = 0; b < bandCount; ++b)
        available_[b] = bandAvailable(b, rate);
    lowPass_.c = butterworthLowPass(bandLowEdgeHz, rate);
    highPass_.c = butterworthHighPass(bandLowEdgeHz, rate);
    midLowPass_.c = butterworthLowPass(bandHighEdgeHz, rate);
    midHighPass_.c = butterworthHighPass(bandHighEdgeHz, rate);
}

void BandCorrelation::feed(const double* left, const double* right, size_t n, std::vector<BandWindow>& done) {
    const bool split = available_[bandHigh];
    while (n > 0) {
        const size_t take = cut_.room(n);
        PhaseSums low = sums_[bandLow], mid = sums_[bandMid], high = sums_[bandHigh];
        for (size_t i = 0; i < take; ++i) {
            const double l = finiteOrZero(left[i]), r = finiteOrZero(right[i]);
            addPair(low, step(lowPass_.c, lowPass_.s, 0, l), step(lowPass_.c, lowPass_.s, 1, r));
            const double restL = step(highPass_.c, highPass_.s, 0, l),
                         restR = step(highPass_.c, highPass_.s, 1, r);
            if (split) {
                addPair(mid, step(midLowPass_.c, midLowPass_.s, 0, restL),
                        step(midLowPass_.c, midLowPass_.s, 1, restR));
                addPair(high, step(midHighPass_.c, midHighPass_.s, 0, restL),
                        step(midHighPass_.c, midHighPass_.s, 1, restR));
            } else {
                addPair(mid, restL, restR);
            }
        }
        for (PhaseSums* s : {&low, &mid, &high})
            s->frames += static_cast<int64_t>(take);
        sums_[bandLow] = low;
        sums_[bandMid] = mid;
        sums_[bandHigh] = high;
        left += take;
        right += take;
        n -= take;
        if (cut_.take(take)) {
            close(done);
            cut_.next();
        }
    }
}

void BandCorrelation::finish(std::vector<BandWindow>& done) {
    if (cut_.framesIn() > 0) close(done);
}

void BandCorrelation::close(std::vector<BandWindow>& done) {
    BandWindow w;
    w.index = cut_.index();
    w.startFrame = cut_.startFrame();
    for (int b = 0; b < bandCount; ++b) {
        w.sums[b] = sums_[b];
        if (available_[b]) {
            const PhaseMeasures m = measurePhase(sums_[b]);
            w.hasCorrelation[b] = m.hasCorrelation;
            w.correlation[b] = m.correlation;
        }
        sums_[b] = PhaseSums();
    }
    done.push_back(w);
}
