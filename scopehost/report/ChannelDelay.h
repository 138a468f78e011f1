// Delay between the channels, window by window: the lag of the highest normalized
// cross-correlation of left and right within +-5 ms, named only where it clearly beats lag 0
// (a double-miked source misaligned by 1 ms reads "right 1.00 ms late").
#pragma once

#include "scopehost/report/ReportWindowCut.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

const double delayMaxSeconds = 0.005;
// A delay is named when, at its lag, the correlation is at least delayMinCorrelation, at least
// delayMinGain above lag 0's, and at least delayMinMargin above every other peak within the range
// (a tone correlates equally well a period later: no delay can be named there). Its peak must lie
// inside the range, not at its edge.
const double delayMinCorrelation = 0.5;
const double delayMinGain = 0.1;
const double delayMinMargin = 0.05;
// A delay is a shift of the whole signal, so a window's delay must also explain each band that
// carries sound: below 200 Hz, to 1 kHz, to 5 kHz and above. At the delay, each band of the right
// channel must match the left's, shifted and at the pair's level, at least this well
// (delayBandAgreement). A bass inverted on one channel reads well at a lag of half its period, a
// low-passed copy or an all-pass filter at its group delay; the bands these leave alone, take
// away or turn do not follow.
const double delayMinBandAgreement = 0.5;
// Bands holding less than this share of either channel's energy (27 dB below it) are not checked:
// a bass line's own overtones are enough to tell, a noise floor far below the music is not.
const double delayMinBandShare = 0.002;
const int delayBandCount = 4;
const double delayBandEdgesHz[delayBandCount - 1] = {200.0, 1000.0, 5000.0};

// Lags -maxLag..maxLag of a window or a span of windows: sums over its frames, each window's
// left channel about its mean, the right taken at each lag about its own mean.
struct DelayCurve {
    int maxLag = 0;
    int64_t frames = 0;
    double energyLeft = 0; // sum of (L - mean)^2
    // In float, as the FFT gives them: a window holds some 900 of these while it waits its turn.
    std::vector<float> cross;         // sum of (L - mean) * R shifted by the lag, lag + maxLag
    std::vector<float> energyRight;   // sum of (R shifted - its mean)^2, likewise
    void add(const DelayCurve& more); // of the same maxLag
};

struct DelayEstimate {
    bool hasCorrelation = false; // both channels carry sound (above -100 dBFS RMS)
    double correlationAtZero = 0;
    double bestCorrelation = 0;
    double bestLagFrames = 0; // refined between frames; > 0: the right channel comes later
    bool found = false;       // the rule above holds
    double milliseconds = 0;  // of bestLagFrames, when found
    // A window's peak is then checked band by band (a span's delay is that of its windows):
    // the weakest agreement of a checked band, 1 where none was checked.
    bool bandsChecked = false;
    double weakestBandAgreement = 1;
};

// How well the right channel's band matches the left's at a delay: 2 (A - |Q|) / (g El + Er / g),
// with A the band's cross sum at the delay, Q the part a quarter turn from it (a phase the delay
// does not explain), El and Er the band's energies and g the pair's level ratio (the square root
// of the right energy over the left). 1 for a copy shifted and scaled alike; less where the band
// does not correlate at that lag, is turned, or is louder or quieter than the pair.
double delayBandAgreement(double along, double across, double energyLeft, double energyRight, double gain);

int delayMaxLag(double sampleRate);
DelayEstimate estimateDelay(const DelayCurve& curve, double sampleRate);
// "right 1.00 ms late", "left 0.25 ms late"; empty when no delay is found.
std::string delayText(const DelayEstimate& e);

struct DelayWindow {
    int64_t index = 0;
    int64_t startFrame = 0;
    DelayEstimate estimate;
    DelayCurve curve; // for a span: add the curves of its windows
};

class ChannelDelay {
  public:
    // From window `firstIndex` on, as ReportWindowCut; the frames before it read as silence.
    explicit ChannelDelay(double sampleRate, int64_t firstIndex = 0);
    ~ChannelDelay();
    // As newly made from window `firstIndex` on, the FFT's tables and buffers kept.
    void restart(int64_t firstIndex);
    ChannelDelay(const ChannelDelay&) = delete;
    ChannelDelay& operator=(const ChannelDelay&) = delete;

    // Samples at full scale 1; non-finite ones count as 0. A window is complete once the frames
    // 5 ms past its end are in, so windows come out that much later than the frames.
    void feed(const double* left, const double* right, size_t n, std::vector<DelayWindow>& done);
    // The windows still open, the last one partial, the frames past the end taken as 0.
    void finish(std::vector<DelayWindow>& done);
    // The windows complete so far that wait for company in the FFTs (a part of a file ends).
    void flush(std::vector<DelayWindow>& done) { measureQueued(done); }
    int maxLag() const { return maxLag_; }

  private:
    struct Fft;
    void checkBands(DelayEstimate& e, const DelayCurve& c, size_t lane) const;
    void closeReady(std::vector<DelayWindow>& done, bool atEnd);
    void measureQueued(std::vector<DelayWindow>& done);

    struct Queued {
        int64_t index, start, end;
    };
    struct WindowSums {        // of a queued window's frames
        double energyLeft = 0; // about its mean
        double sumRight = 0, squaresRight = 0;
    };
    // The FFTs' input and the sums of the queued windows: each by itself, or all at once.
    void prepareOne(size_t lane, WindowSums& s);
    bool prepareTogether(std::vector<WindowSums>& sums);

    ReportWindowCut cut_;
    int maxLag_;
    int64_t total_ = 0; // the frame after the last one fed
    int64_t base_ = 0;  // absolute frame of buffer index 0 (negative before the start)
    int64_t index_ = 0; // next window to close
    std::vector<float> left_, right_;
    std::vector<Queued> queued_; // complete windows waiting for the FFTs, a few at a time
    std::unique_ptr<Fft> fft_;
};
