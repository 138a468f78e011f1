/*
 * Turns a stereo stream into loudness per window and for the whole, for the pair and for its mono
 * fold. MonoLoudness::feed cuts the samples at window ends and filters their mid and side; close
 * makes the window's two energies, and LoudnessHistory::complete derives the rest from them and
 * the windows before, so windows must reach it in time order. Integrated loudness comes by two
 * routes with the same gates: lists of blocks in gatedLoudness, histograms in
 * LoudnessHistory::whole.
 */
#include "scopehost/report/MonoLoudness.h"

#include "scopehost/report/KWeighting.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

const size_t chunk = 1024; // frames converted at a time

inline double finiteOrZero(double v) {
    return std::fabs(v) <= FLT_MAX ? v : 0.0;
}

// The inverse of rawLoudness: the gate of -70 LUFS becomes an energy of about 1.17e-7, so blocks
// are compared without a logarithm each.
double energyOfLoudness(double lufs) {
    return std::isfinite(lufs) ? std::pow(10.0, (lufs + 0.691) / 10.0) : 0.0;
}

double clampLufs(double lufs) {
    return std::isfinite(lufs) ? std::max(loudnessFloorLufs, lufs) : loudnessFloorLufs;
}

// Fold minus stereo from the unclamped figures; a fold that cancels entirely reads the floor.
double difference(double foldLufs, double lufs) {
    return std::isfinite(foldLufs) ? std::max(loudnessFloorLufs, foldLufs - lufs) : loudnessFloorLufs;
}

// No energy gives minus infinity rather than the floor, so that difference can tell a fold that is
// wholly gone from a very quiet one.
double rawLoudness(double energy) {
    return energy > 0 ? -0.691 + 10.0 * std::log10(energy) : -HUGE_VAL;
}

} // namespace

double loudnessOfEnergy(double energy) {
    return energy > 0 ? clampLufs(-0.691 + 10.0 * std::log10(energy)) : loudnessFloorLufs;
}

// Gates on mean energies, not on decibels. Blocks of 1.0, 1.0 and 0.05 average 0.683, which puts
// the relative gate at 0.068; the 0.05 drops out and the mean of the rest, 1.0, reads -0.69 LUFS.
IntegratedLoudness gatedLoudness(const std::vector<double>& stereoBlocks,
                                 const std::vector<double>& foldBlocks) {
    const double absolute = energyOfLoudness(loudnessAbsoluteGateLufs);
    auto gated = [absolute](const std::vector<double>& blocks, double& lufs) {
        double sum = 0;
        size_t count = 0;
        for (double e : blocks)
            if (e >= absolute) {
                sum += e;
                ++count;
            }
        if (count == 0) return false;
        const double relative = sum / static_cast<double>(count) * 0.1; // -10 LU
        sum = 0;
        count = 0;
        for (double e : blocks)
            if (e >= absolute && e >= relative) {
                sum += e;
                ++count;
            }
        // count is at least 1 here: the loudest block is never below a tenth of the mean.
        lufs = loudnessOfEnergy(sum / static_cast<double>(count));
        return true;
    };
    IntegratedLoudness out;
    out.hasLoudness = gated(stereoBlocks, out.lufs);
    const bool foldLoud = gated(foldBlocks, out.foldLufs);
    if (out.hasLoudness) {
        out.hasDifference = true;
        out.differenceLu = foldLoud ? difference(out.foldLufs, out.lufs) : loudnessFloorLufs;
    }
    return out;
}

// Add a span's windows in order and without gaps: the blocks of the first three reach back before
// the span, and a window without a block still counts as one of them.
void LoudnessSpan::add(const LoudnessWindow& w) {
    ++windows_;
    if (windows_ >= 4 && w.hasBlock) {
        stereo_.push_back(w.blockEnergy);
        fold_.push_back(w.blockFoldEnergy);
    }
}

IntegratedLoudness LoudnessSpan::integrated() const {
    return gatedLoudness(stereo_, fold_);
}

void LoudnessSpan::clear() {
    windows_ = 0;
    stereo_.clear();
    fold_.clear();
}

// The pair's energy is that of its mid and side: K(L)^2 + K(R)^2 = 2 K(M)^2 + 2 K(S)^2 for
// M = (L + R) / 2, S = (L - R) / 2, the K-weighting being linear. So two mono meters, each
// counted as dual mono, measure both the fold (the mid) and the pair (mid plus side): two
// channels filtered instead of three, in one SSE2 operation.
struct MonoLoudness::Meters {
    explicit Meters(double rate) : filter(rate) {}
    KWeightingPair filter;
    double midSquares = 0, sideSquares = 0; // of the window so far
};

MonoLoudness::MonoLoudness(double sampleRate, int64_t firstIndex, bool gatesWhole)
    : gatesWhole_(gatesWhole), cut_(sampleRate, firstIndex), history_(sampleRate, gatesWhole) {
    startMeters();
    mid_.resize(chunk);
    side_.resize(chunk);
}

// The coefficients depend on the rate alone, which restart passes on unchanged, so existing meters
// are only cleared.
void MonoLoudness::startMeters() {
    if (!meters_) meters_ = std::make_unique<Meters>(cut_.sampleRate());
    meters_->filter.reset();
    meters_->midSquares = meters_->sideSquares = 0;
}

void MonoLoudness::restart(int64_t firstIndex) {
    cut_ = ReportWindowCut(cut_.sampleRate(), firstIndex);
    history_ = LoudnessHistory(cut_.sampleRate(), gatesWhole_);
    startMeters();
}

MonoLoudness::~MonoLoudness() = default;

bool MonoLoudness::ok() const {
    return cut_.sampleRate() > 0;
}

void MonoLoudness::feed(const double* left, const double* right, size_t n,
                        std::vector<LoudnessWindow>& done) {
    if (!ok()) return;
    while (n > 0) {
        // A piece ends at the chunk's size or the window's end, so mid_ and side_ are never
        // overrun: a window of 4800 frames fed at once goes as four pieces of 1024 and one of 704.
        const size_t take = std::min(chunk, cut_.room(n));
        for (size_t i = 0; i < take; ++i) {
            const double l = finiteOrZero(left[i]), r = finiteOrZero(right[i]);
            mid_[i] = (l + r) / 2;
            side_[i] = (l - r) / 2;
        }
        meters_->filter.run(mid_.data(), side_.data(), take, meters_->midSquares, meters_->sideSquares);
        left += take;
        right += take;
        n -= take;
        if (cut_.take(take)) {
            close(done);
            cut_.next();
        }
    }
}

// Call it once, after the last feed: the cut does not move on, so a second call would append
// another window of the same index.
void MonoLoudness::finish(std::vector<LoudnessWindow>& done) {
    if (ok() && cut_.framesIn() > 0) close(done);
}

void MonoLoudness::close(std::vector<LoudnessWindow>& done) {
    LoudnessWindow w;
    w.index = cut_.index();
    w.startFrame = cut_.startFrame();
    const int64_t frames = cut_.framesIn();
    // Mean squares, each channel counted twice (dual mono: played on both speakers).
    const double over = frames > 0 ? 2.0 / static_cast<double>(frames) : 0.0;
    // With L = R the side is 0 and both energies agree. With sound on the left alone, mid and side
    // are each L / 2: the fold gets half of L squared, the pair all of it, a difference of -3 LU.
    w.foldEnergy = meters_->midSquares * over;
    w.energy = w.foldEnergy + meters_->sideSquares * over;
    // Only the sums restart; the filter's state runs on, as the signal does across the window's
    // end.
    meters_->midSquares = meters_->sideSquares = 0;
    w.frames = frames;
    history_.complete(w);
    done.push_back(w);
}

LoudnessHistory::LoudnessHistory(double sampleRate, bool gatesWhole)
    : cut_(sampleRate), gatesWhole_(gatesWhole) {
    if (gatesWhole_) {
        stereo_ = std::make_unique<Histogram>();
        fold_ = std::make_unique<Histogram>();
    }
    blockFrames_ = static_cast<int64_t>(std::lround(cut_.sampleRate())) * 400 / 1000;
}

// Takes the ring's next slot, then works back from the newest. Slots hold energy times frames, so
// that windows of unequal length weigh by their length.
void LoudnessHistory::complete(LoudnessWindow& w) {
    // Momentary and short-term are the frame-weighted means of the last 4 and 30 windows, the
    // time before the start as silence, as the library's meters take it.
    recent_[static_cast<size_t>(windows_ % shortTermWindows)] = {
        w.energy * static_cast<double>(w.frames), w.foldEnergy * static_cast<double>(w.frames), w.frames};
    ++windows_;
    frames_ += w.frames;
    auto mean = [this](int64_t windows, int64_t nominalFrames, double& stereo, double& fold) {
        double se = 0, sf = 0;
        int64_t n = 0;
        const int64_t have = std::min<int64_t>(windows, windows_);
        for (int64_t k = 0; k < have; ++k) {
            const Recent& r = recent_[static_cast<size_t>((windows_ - 1 - k) % shortTermWindows)];
            se += r.energy;
            sf += r.foldEnergy;
            n += r.frames;
        }
        // At the start the sum is spread over the nominal length: at 48 kHz a first window of 4800
        // frames at energy 0.04 gives 192 / 19200 = 0.01 as the momentary mean.
        const double over = static_cast<double>(have < windows ? std::max(n, nominalFrames) : n);
        stereo = over > 0 ? se / over : 0;
        fold = over > 0 ? sf / over : 0;
    };
    double m, mf, st, stf;
    mean(4, blockFrames_, m, mf);
    mean(shortTermWindows, shortTermWindows * blockFrames_ / 4, st, stf);
    w.momentaryLufs = loudnessOfEnergy(m);
    w.momentaryFoldLufs = loudnessOfEnergy(mf);
    w.shortTermLufs = loudnessOfEnergy(st);
    w.shortTermFoldLufs = loudnessOfEnergy(stf);
    const double gate = energyOfLoudness(loudnessAbsoluteGateLufs);
    // Only the pair is held to the gate: a fold that has vanished is the very case the difference
    // must show.
    w.hasMomentaryDifference = m >= gate;
    w.momentaryDifferenceLu = w.hasMomentaryDifference ? difference(rawLoudness(mf), rawLoudness(m)) : 0;
    w.hasShortTermDifference = st >= gate;
    w.shortTermDifferenceLu = w.hasShortTermDifference ? difference(rawLoudness(stf), rawLoudness(st)) : 0;
    // A short last window would make a block of less than 400 ms.
    w.hasBlock = frames_ >= blockFrames_ && w.frames == cut_.boundary(w.index + 1) - cut_.boundary(w.index);
    w.blockEnergy = w.hasBlock ? m : 0;
    w.blockFoldEnergy = w.hasBlock ? mf : 0;
    if (w.hasBlock && gatesWhole_) {
        stereo_->add(m);
        fold_->add(mf);
    }
}

namespace {

const double histogramLowLufs = loudnessAbsoluteGateLufs, histogramHighLufs = 30.0, histogramStepLu = 0.01;
// 100 LU in steps of 0.01 make 10000 bins, however long the file is; -22.995 LUFS falls in bin
// 4700.
const size_t histogramBins = static_cast<size_t>((histogramHighLufs - histogramLowLufs) / histogramStepLu);

// The bin of a block of at least the absolute gate; the loudest bin takes all above it.
size_t histogramBin(double energy) {
    const double at = (rawLoudness(energy) - histogramLowLufs) / histogramStepLu;
    return at >= static_cast<double>(histogramBins - 1) ? histogramBins - 1
                                                        : static_cast<size_t>(std::max(0.0, at));
}

} // namespace

LoudnessHistory::Histogram::Histogram() : count(histogramBins, 0), sum(histogramBins, 0.0) {}

void LoudnessHistory::Histogram::add(double energy) {
    if (!(energy >= energyOfLoudness(loudnessAbsoluteGateLufs))) return;
    const size_t bin = histogramBin(energy);
    ++count[bin];
    sum[bin] += energy;
}

// Sums whole bins where gatedLoudness walks the blocks. The result is unclamped, and when no block
// passed, lufs is left as the caller set it.
bool LoudnessHistory::Histogram::gated(double& lufs) const {
    double total = 0;
    int64_t blocks = 0;
    for (size_t b = 0; b < histogramBins; ++b) {
        total += sum[b];
        blocks += count[b];
    }
    if (blocks == 0) return false;
    const double relative = total / static_cast<double>(blocks) * 0.1; // -10 LU
    // The relative gate can lie below the absolute one: a mean of -65 LUFS puts it at -75, which
    // histogramBin raises to bin 0.
    const size_t from = histogramBin(relative);
    total = 0;
    blocks = 0;
    for (size_t b = from; b < histogramBins; ++b) {
        // The gate's own bin counts as a whole where its blocks' mean passes.
        if (b == from && count[b] > 0 && sum[b] / static_cast<double>(count[b]) < relative) continue;
        total += sum[b];
        blocks += count[b];
    }
    lufs = blocks > 0 ? rawLoudness(total / static_cast<double>(blocks)) : -HUGE_VAL;
    return true;
}

IntegratedLoudness LoudnessHistory::whole() const {
    IntegratedLoudness out;
    // These starting values matter: if no fold block passed, minus infinity stays in place and
    // makes both the fold's loudness and the difference read the floor.
    double stereo = -HUGE_VAL, fold = -HUGE_VAL;
    if (!gatesWhole_) return out;
    out.hasLoudness = stereo_->gated(stereo) && std::isfinite(stereo);
    fold_->gated(fold);
    out.lufs = clampLufs(stereo);
    out.foldLufs = clampLufs(fold);
    if (out.hasLoudness) {
        out.hasDifference = true;
        out.differenceLu = difference(fold, stereo);
    }
    return out;
}
