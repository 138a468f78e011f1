// A recording as the report reads it, whatever its format: what it holds, and its frames from any
// frame on (one per measuring thread). Each platform opens files its own way; the report's stages
// take an opener. Warnings of the decoder (a length short of the header's) gather in one list that
// the inputs over one file share, whatever thread reads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scopehost/report/SegmentedAnalysis.h"

struct AudioFacts {
    std::string format; // "FLAC 16-bit, 2 channels, 44100 Hz"
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0; // as the file's header states them
};

class DecoderNotes {
  public:
    void warn(const std::string& text) {
        std::lock_guard<std::mutex> hold(lock_);
        for (const std::string& w : warnings_)
            if (w == text) return;
        warnings_.push_back(text);
    }
    std::vector<std::string> warnings() const {
        std::lock_guard<std::mutex> hold(lock_);
        return warnings_;
    }

  private:
    mutable std::mutex lock_;
    std::vector<std::string> warnings_;
};

struct AudioInput : FrameSource {
    virtual const AudioFacts& facts() const = 0;
};

// Opens `path` for reading, its warnings into `notes`; null with a one-line reason that names the
// file as given.
using OpenAudio = std::function<std::unique_ptr<AudioInput>(const std::string& path, DecoderNotes& notes,
                                                            std::string& error)>;
