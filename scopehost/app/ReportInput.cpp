/*
 * Feeds the report a recording's frames from disk: opening it reads the layout and fills the
 * facts, after which seeking and reading share the stream's one position.
 */
#include "scopehost/app/ReportInput.h"

#include <algorithm>

#include "scopehost/report/PhaseReportText.h"

bool ReportInput::open(const std::string& path, std::string& error) {
    path_ = path;
    if (!openWavFile(path, wav_, error)) return false;
    const WavLayout& l = wav_.stream.layout;
    const char* container = l.container == wavRf64 ? "RF64 " : l.container == wavBw64 ? "BW64 " : "WAV ";
    facts_.format = container + describeWavFormat(l.format);
    facts_.sampleRate = static_cast<int>(l.format.sampleRate);
    facts_.channels = static_cast<int>(l.format.channels);
    facts_.frames = frames();
    return true;
}

bool ReportInput::seek(int64_t frame, std::string&) {
    // Clamps to 0 through frames(): a negative frame cast to unsigned would otherwise become a
    // huge position.
    seekWavFrame(wav_.stream, static_cast<uint64_t>(std::max<int64_t>(0, std::min(frame, frames()))));
    return true;
}

bool ReportInput::read(double* left, double* right, size_t maxFrames, size_t& got, std::string& error) {
    // Taken before the read, so that adding `got` gives the failing frame: 96000 plus 48000 at 48
    // kHz is reported as 3 s.
    const uint64_t at = wav_.stream.position;
    got = readWavFrames(wav_.stream, left, right, maxFrames);
    if (!wav_.stream.failed) return true;
    error = path_ + ": " + wav_.stream.error + " at " +
            clockTextExact(static_cast<double>(at + got) / std::max(1, facts_.sampleRate));
    return false;
}

std::unique_ptr<AudioInput> openReportInput(const std::string& path, DecoderNotes&, std::string& error) {
    auto input = std::make_unique<ReportInput>();
    if (!input->open(path, error)) return nullptr;
    return input;
}
