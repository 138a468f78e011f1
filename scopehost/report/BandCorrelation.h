// Correlation of left and right in three bands, window by window: low below 200 Hz (where a
// master's bass should be mono), mid, and high above 5 kHz. The bands are split by
// Linkwitz-Riley crossovers of the 4th order (two Butterworth 2nd-order sections in a row, -6 dB
// at the edge, low and high summing flat in level): low = LP200, mid = LP5k(HP200),
// high = HP5k(HP200). Both channels pass the same filters, so their phase shifts cancel in the
// correlation.
#pragma once

#include "scopehost/report/PhaseWindows.h"
#include "scopehost/report/ReportWindowCut.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

const double bandLowEdgeHz = 200.0;
const double bandHighEdgeHz = 5000.0;
enum BandIndex { bandLow = 0, bandMid = 1, bandHigh = 2, bandCount = 3 };
const char* bandName(int band); // "low", "mid", "high"

// A crossover needs its edge below 0.45 of the rate (the filters' prewarping stays sound there);
// at lower rates the band above it is empty and has no correlation.
bool bandAvailable(int band, double sampleRate);

struct BandWindow {
    int64_t index = 0;
    int64_t startFrame = 0;
    // Each band's sums: correlation by the report's own rules (measurePhase), and a span's
    // correlation from the added sums. The peaks stay 0: no band's level is reported.
    std::array<PhaseSums, bandCount> sums;
    std::array<bool, bandCount> hasCorrelation{};
    std::array<double, bandCount> correlation{};
};

// Coefficients of one 2nd-order Butterworth section (RBJ's bilinear form, prewarped),
// normalized so a0 = 1.
struct BiquadCoefficients {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};
BiquadCoefficients butterworthLowPass(double edgeHz, double sampleRate);
BiquadCoefficients butterworthHighPass(double edgeHz, double sampleRate);

// Two sections of one crossover filter, for both channels: transposed direct form II.
struct CrossoverFilter {
    BiquadCoefficients c;
    double s[2][2][2] = {}; // [section][state][channel]
};
struct BandFilters {
    CrossoverFilter lowPass, highPass, midLowPass, midHighPass;
};

class BandCorrelation {
  public:
    // From window `firstIndex` on, as ReportWindowCut.
    explicit BandCorrelation(double sampleRate, int64_t firstIndex = 0);
    // Samples at full scale 1; non-finite ones count as 0.
    void feed(const double* left, const double* right, size_t n, std::vector<BandWindow>& done);
    void finish(std::vector<BandWindow>& done);

  private:
    void close(std::vector<BandWindow>& done);

    ReportWindowCut cut_;
    std::array<bool, bandCount> available_{};
    bool wide_ = false; // the processor runs two filters in one register
    BandFilters filters_;
    std::array<PhaseSums, bandCount> sums_;
};
