// A recording read in blocks for the phase report, streamed from the file so that memory does
// not grow with it; one per thread, each from any frame on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "scopehost/hostlib/WavReader.h"
#include "scopehost/report/SegmentedAnalysis.h"

class ReportInput : public FrameSource {
  public:
    // False with a one-line reason naming the file, as --wav gives it.
    bool open(const std::string& path, std::string& error);
    bool seek(int64_t frame, std::string& error) override;
    // Up to `maxFrames` frames at full scale 1; `got` is 0 at the end. False on a read error.
    bool read(double* left, double* right, size_t maxFrames, size_t& got, std::string& error) override;

    const WavFormat& format() const { return wav_.stream.layout.format; }
    int64_t frames() const { return static_cast<int64_t>(wav_.stream.layout.frames); }
    double seconds() const {
        return format().sampleRate ? static_cast<double>(frames()) / format().sampleRate : 0;
    }

  private:
    WavFile wav_;
    std::string path_;
};
