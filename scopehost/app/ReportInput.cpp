#include "scopehost/app/ReportInput.h"

bool ReportInput::open(const std::string& path, std::string& error) {
    path_ = path;
    return openWavFile(path, wav_, error);
}

bool ReportInput::read(double* left, double* right, size_t maxFrames, size_t& got, std::string& error) {
    got = readWavFrames(wav_.stream, left, right, maxFrames);
    if (!wav_.stream.failed) return true;
    error = path_ + ": " + wav_.stream.error;
    return false;
}
