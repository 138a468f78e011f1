#include "scopehost/report/MonoLoudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

const size_t chunk = 4096; // frames converted at a time

inline double finiteOrZero(double v) {
    return std::fabs(v) <= FLT_MAX ? v : 0.0;
}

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

double rawLoudness(double energy) {
    return energy > 0 ? -0.691 + 10.0 * std::log10(energy) : -HUGE_VAL;
}

} // namespace

double loudnessOfEnergy(double energy) {
    return energy > 0 ? clampLufs(-0.691 + 10.0 * std::log10(energy)) : loudnessFloorLufs;
}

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

struct MonoLoudness::Meters {
    ebur128_state* stereo = nullptr;
    ebur128_state* fold = nullptr;
    ~Meters() {
        if (stereo != nullptr) ebur128_destroy(&stereo);
        if (fold != nullptr) ebur128_destroy(&fold);
    }
};

MonoLoudness::MonoLoudness(double sampleRate) : meters_(std::make_unique<Meters>()), cut_(sampleRate) {
    const unsigned long rate = static_cast<unsigned long>(std::lround(cut_.sampleRate()));
    // The histogram keeps the whole file's gating in fixed memory, whatever its length.
    const int mode = EBUR128_MODE_M | EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM;
    meters_->stereo = ebur128_init(2, rate, mode);
    meters_->fold = ebur128_init(1, rate, mode);
    if (meters_->fold != nullptr &&
        ebur128_set_channel(meters_->fold, 0, EBUR128_DUAL_MONO) != EBUR128_SUCCESS)
        ebur128_destroy(&meters_->fold);
    blockFrames_ = static_cast<int64_t>(rate) * 400 / 1000;
    interleaved_.resize(2 * chunk);
    folded_.resize(chunk);
}

MonoLoudness::~MonoLoudness() = default;

bool MonoLoudness::ok() const {
    return meters_->stereo != nullptr && meters_->fold != nullptr;
}

void MonoLoudness::feed(const double* left, const double* right, size_t n,
                        std::vector<LoudnessWindow>& done) {
    if (!ok()) return;
    while (n > 0) {
        const size_t take = std::min(chunk, cut_.room(n));
        for (size_t i = 0; i < take; ++i) {
            const double l = finiteOrZero(left[i]), r = finiteOrZero(right[i]);
            interleaved_[2 * i] = l;
            interleaved_[2 * i + 1] = r;
            folded_[i] = (l + r) / 2;
        }
        ebur128_add_frames_double(meters_->stereo, interleaved_.data(), take);
        ebur128_add_frames_double(meters_->fold, folded_.data(), take);
        left += take;
        right += take;
        n -= take;
        if (cut_.take(take)) {
            close(done);
            cut_.next();
        }
    }
}

void MonoLoudness::finish(std::vector<LoudnessWindow>& done) {
    if (ok() && cut_.framesIn() > 0) close(done);
}

void MonoLoudness::close(std::vector<LoudnessWindow>& done) {
    LoudnessWindow w;
    w.index = cut_.index();
    w.startFrame = cut_.startFrame();
    // The window's own K-weighted energy from the library; momentary and short-term are the
    // frame-weighted means of the last 4 and 30 windows, the time before the start as silence,
    // as the library's meters take it.
    const int64_t frames = cut_.framesIn();
    const unsigned long ms = static_cast<unsigned long>(
        std::max<int64_t>(1, std::llround(static_cast<double>(frames) * 1000.0 / cut_.sampleRate())));
    double e = -HUGE_VAL, ef = -HUGE_VAL;
    ebur128_loudness_window(meters_->stereo, ms, &e);
    ebur128_loudness_window(meters_->fold, ms, &ef);
    const size_t slot = static_cast<size_t>(w.index % shortTermWindows);
    recent_[slot] = {energyOfLoudness(e) * static_cast<double>(frames),
                     energyOfLoudness(ef) * static_cast<double>(frames), frames};
    ++windowsClosed_;
    auto mean = [this](int64_t windows, int64_t nominalFrames, double& stereo, double& fold) {
        double se = 0, sf = 0;
        int64_t n = 0;
        const int64_t have = std::min<int64_t>(windows, windowsClosed_);
        for (int64_t k = 0; k < have; ++k) {
            const Recent& r = recent_[static_cast<size_t>((windowsClosed_ - 1 - k) % shortTermWindows)];
            se += r.energy;
            sf += r.foldEnergy;
            n += r.frames;
        }
        const double over = static_cast<double>(have < windows ? std::max(n, nominalFrames) : n);
        stereo = over > 0 ? se / over : 0;
        fold = over > 0 ? sf / over : 0;
    };
    double m, mf, st, stf;
    mean(4, blockFrames_, m, mf);
    mean(shortTermWindows, 30 * blockFrames_ / 4, st, stf);
    w.momentaryLufs = loudnessOfEnergy(m);
    w.momentaryFoldLufs = loudnessOfEnergy(mf);
    w.shortTermLufs = loudnessOfEnergy(st);
    w.shortTermFoldLufs = loudnessOfEnergy(stf);
    const double gate = energyOfLoudness(loudnessAbsoluteGateLufs);
    w.hasMomentaryDifference = m >= gate;
    if (w.hasMomentaryDifference) w.momentaryDifferenceLu = difference(rawLoudness(mf), rawLoudness(m));
    w.hasShortTermDifference = st >= gate;
    if (w.hasShortTermDifference) w.shortTermDifferenceLu = difference(rawLoudness(stf), rawLoudness(st));
    w.hasBlock = cut_.framesSeen() >= blockFrames_;
    if (w.hasBlock) {
        w.blockEnergy = m;
        w.blockFoldEnergy = mf;
    }
    done.push_back(w);
}

IntegratedLoudness MonoLoudness::whole() const {
    IntegratedLoudness out;
    if (!ok()) return out;
    double stereo = -HUGE_VAL, fold = -HUGE_VAL;
    ebur128_loudness_global(meters_->stereo, &stereo);
    ebur128_loudness_global(meters_->fold, &fold);
    out.hasLoudness = std::isfinite(stereo);
    out.lufs = clampLufs(stereo);
    out.foldLufs = clampLufs(fold);
    if (out.hasLoudness) {
        out.hasDifference = true;
        out.differenceLu = difference(fold, stereo);
    }
    return out;
}
