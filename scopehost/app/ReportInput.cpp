#include "scopehost/app/ReportInput.h"

#include <algorithm>

bool ReportInput::open(const std::string& path, std::string& error) {
    path_ = path;
    return openWavFile(path, wav_, error);
}

bool ReportInput::seek(int64_t frame, std::string&) {
    seekWavFrame(wav_.stream, static_cast<uint64_t>(std::max<int64_t>(0, std::min(frame, frames()))));
    return true;
}

bool ReportInput::read(double* left, double* right, size_t maxFrames, size_t& got, std::string& error) {
    got = readWavFrames(wav_.stream, left, right, maxFrames);
    if (!wav_.stream.failed) return true;
    error = path_ + ": " + wav_.stream.error;
    return false;
}
