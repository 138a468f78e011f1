// A recording read in blocks for the phase report, streamed from the file so that memory does
// not grow with it; one per thread, each from any frame on. The Windows host reads WAV, RF64 and
// BW64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "report/AudioInput.h"
#include "scopehost/hostlib/WavReader.h"

class ReportInput : public AudioInput {
  public:
    // False with a one-line reason naming the file, as --wav gives it.
    bool open(const std::string& path, std::string& error);
    bool seek(int64_t frame, std::string& error) override;
    // Up to `maxFrames` frames at full scale 1; `got` is 0 at the end. False on a read error.
    bool read(double* left, double* right, size_t maxFrames, size_t& got, std::string& error) override;
    const AudioFacts& facts() const override { return facts_; }

    const WavFormat& format() const { return wav_.stream.layout.format; }
    int64_t frames() const { return static_cast<int64_t>(wav_.stream.layout.frames); }

  private:
    WavFile wav_;
    std::string path_;
    AudioFacts facts_;
};

// The report's opener on Windows.
std::unique_ptr<AudioInput> openReportInput(const std::string& path, DecoderNotes& notes, std::string& error);
