// The report's measures over a whole file on every core: the file is cut into parts of a few
// seconds, each read on its own from a little before its start (so that every filter has
// settled) and measured by a ReportAnalysis of its own, and the windows come back in the order
// of the file. What needs the windows before (momentary and short-term loudness, the whole
// file's gating, the input sums) is completed here, in order. A bounded number of parts is
// ever held, so memory does not grow with the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scopehost/report/InputFlags.h"
#include "scopehost/report/MonoLoudness.h"
#include "scopehost/report/ReportAnalysis.h"

// A file's frames from any frame on; one per thread.
struct FrameSource {
    virtual ~FrameSource() = default;
    virtual bool seek(int64_t frame, std::string& error) = 0;
    // Up to `maxFrames` frames at full scale 1; `got` is 0 at the end. False on a read error.
    virtual bool read(double* left, double* right, size_t maxFrames, size_t& got, std::string& error) = 0;
};

// A new source over the same file, or null with a reason.
using OpenFrameSource = std::function<std::unique_ptr<FrameSource>(std::string& error)>;

struct SegmentedAnalysisSettings {
    double sampleRate = 44100;
    int64_t frames = 0;       // the file's, as its header states them
    int threads = 1;          // parts measured at once
    int64_t partWindows = 40; // windows of a part
    // Windows read before a part, not reported: the filters' settling. The slowest response,
    // the K-weighting's 38 Hz high-pass, has fallen to 1e-19 of its start after 0.2 s: below
    // what a double holds of the figures.
    int64_t settleWindows = 2;
    size_t blockFrames = 4096; // frames read at a time
};

class SegmentedAnalysis {
  public:
    explicit SegmentedAnalysis(const SegmentedAnalysisSettings& settings);

    // Measures the file. `take` gets every window once, in order, on the calling thread, a run at
    // a time, and may stop the run by returning false (its reason in `error`). False on a read
    // error or a stop, with the reason.
    bool run(const OpenFrameSource& open,
             const std::function<bool(std::vector<DiagnosedWindow>& windows, std::string& error)>& take,
             std::string& error);

    int64_t framesSeen() const { return frames_; }
    const InputSums& inputSums() const { return input_; }
    IntegratedLoudness wholeLoudness() const { return history_.whole(); }

  private:
    struct Part;
    void measure(int64_t part, FrameSource& source, ReportAnalysis& analysis, Part& out) const;

    SegmentedAnalysisSettings settings_;
    int64_t windowCount_ = 0;
    int64_t partCount_ = 0;
    int64_t frames_ = 0;
    InputSums input_;
    LoudnessHistory history_;
};
