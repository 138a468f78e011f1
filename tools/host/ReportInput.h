// A recording read front to back in blocks for the phase report. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/core/WavDecode.h"

class ReportInput {
  public:
    // False with a one-line reason naming the file, as --wav gives it.
    bool open(const std::string& path, std::string& error);
    // Up to `maxFrames` frames at full scale 1; `got` is 0 at the end. False on a read error.
    bool read(float* left, float* right, size_t maxFrames, size_t& got, std::string& error);

    const WavFormat& format() const { return format_; }
    int64_t frames() const { return frames_; }
    double seconds() const {
        return format_.sampleRate ? static_cast<double>(frames_) / format_.sampleRate : 0;
    }

  private:
    WavFormat format_;
    int64_t frames_ = 0;
    StereoClip clip_; // the whole file, read at open
    size_t at_ = 0;
};
