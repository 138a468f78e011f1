// The report's 100 ms windows as frame spans, cut the way PhaseWindowing cuts them (window k
// starts at floor(k * rate / 10)), so that every measure of one window covers the same frames.
#pragma once

#include <cstddef>
#include <cstdint>

class ReportWindowCut {
  public:
    // From window `firstIndex` on (a part of a file read on its own), its first frame the
    // `boundary(firstIndex)`-th of the file.
    explicit ReportWindowCut(double sampleRate, int64_t firstIndex = 0);
    // Frames of `n` that still belong to the current window.
    size_t room(size_t n) const;
    // Counts frames taken; true when they complete the current window.
    bool take(size_t frames);
    // Moves on to the next window that holds frames (a rate below 10 Hz leaves some empty).
    void next();

    int64_t index() const { return index_; }
    int64_t startFrame() const { return start_; }
    int64_t framesIn() const { return seen_ - start_; } // of the current window so far
    int64_t framesSeen() const { return seen_; }
    double sampleRate() const { return rate_; }
    int64_t boundary(int64_t index) const;

  private:
    double rate_;
    int64_t index_ = 0;
    int64_t start_ = 0;
    int64_t end_ = 0;
    int64_t seen_ = 0;
};
