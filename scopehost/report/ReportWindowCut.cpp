/*
 * Cuts a stream of frames into windows of a tenth of a second: room tells how many frames still
 * fit, take counts them in and tells when the window is full, and next must then be called before
 * more are taken.
 */
#include "scopehost/report/ReportWindowCut.h"

#include <algorithm>
#include <cmath>

ReportWindowCut::ReportWindowCut(double sampleRate, int64_t firstIndex)
    : rate_(sampleRate > 0 ? sampleRate : 1.0), index_(std::max<int64_t>(0, firstIndex)) {
    start_ = boundary(index_);
    seen_ = start_;
    end_ = boundary(index_ + 1);
    while (end_ <= start_)
        next();
}

// Computed from the index, so rounding never adds up: at 11025 Hz the edges are 0, 1102, 2205.
int64_t ReportWindowCut::boundary(int64_t index) const {
    return static_cast<int64_t>(std::floor(static_cast<double>(index) * rate_ / 10.0));
}

size_t ReportWindowCut::room(size_t n) const {
    return static_cast<size_t>(std::min<int64_t>(end_ - seen_, static_cast<int64_t>(n)));
}

bool ReportWindowCut::take(size_t frames) {
    seen_ += static_cast<int64_t>(frames);
    return seen_ >= end_;
}

void ReportWindowCut::next() {
    // Below 10 Hz neighbouring edges can coincide; such empty windows are skipped, and their
    // indices with them.
    do {
        ++index_;
        start_ = boundary(index_);
        end_ = boundary(index_ + 1);
    } while (end_ <= start_);
}
