/*
 * Decodes the whole recording into memory at open, then copies it out block by block.
 */
#include "tools/host/ReportInput.h"

#include <algorithm>
#include <cstring>

#include "tools/hostlib/WavReader.h"

bool ReportInput::open(const std::string& path, std::string& error) {
    if (!readWavFile(path, clip_, format_, error)) return false;
    frames_ = static_cast<int64_t>(clip_.frames());
    at_ = 0;
    return true;
}

bool ReportInput::read(float* left, float* right, size_t maxFrames, size_t& got, std::string&) {
    // at_ never passes the frame count, so the difference cannot wrap. 1000 frames read by 512
    // give 512, 488, then 0.
    got = std::min(maxFrames, clip_.frames() - at_);
    if (got) {
        std::memcpy(left, clip_.left.data() + at_, got * sizeof(float));
        std::memcpy(right, clip_.right.data() + at_, got * sizeof(float));
    }
    at_ += got;
    return true;
}
