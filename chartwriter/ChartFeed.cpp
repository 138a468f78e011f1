/*
 * Opens a WAV file or a generated test signal as one sample source and pushes a stretch of it
 * through a signal path. For a file, openChartSource chains reader, WAV stream and source, and
 * ChartSource keeps all three together. feedToMoment then wraps the source in SampleFrames, the
 * form in which feedMoment asks for its frames.
 */
#include "chartwriter/ChartFeed.h"

#include <cstdio>
#include <sys/types.h>

#include "report/MomentFeed.h"

// A file read with stdio, for the WAV stream.
struct FileReader : ByteReader {
    std::FILE* f = nullptr;
    uint64_t size = 0;
    size_t readAt(uint64_t offset, uint8_t* into, size_t n) override {
        if (!f || fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) {
            failed = true;
            return 0;
        }
        // A short read at the end of the file just returns fewer bytes; only a stdio error sets
        // failed.
        const size_t got = std::fread(into, 1, n, f);
        if (got < n && std::ferror(f)) failed = true;
        return got;
    }
    uint64_t length() const override { return size; }
    ~FileReader() override {
        if (f) std::fclose(f);
    }
};

namespace {

// The source as the moment feed reads it: every block whole, the file wrapping round.
struct SampleFrames : FrameSource {
    SampleSource& source;
    explicit SampleFrames(SampleSource& s) : source(s) {}
    bool seek(int64_t frame, std::string&) override {
        // Frames become seconds here: frame 22050 at 44100 Hz seeks to 0.5 s.
        seekSource(source, static_cast<double>(frame) / sourceRate(source));
        return true;
    }
    bool read(double* left, double* right, size_t maxFrames, size_t& got, std::string&) override {
        readSource(source, left, right, static_cast<int>(maxFrames));
        got = maxFrames;
        return true;
    }
};

} // namespace

ChartSource::~ChartSource() {
    // The header only declares FileReader; delete needs the full type to run the destructor that
    // closes the file.
    delete file;
}

bool openChartSource(const ChartOptions& options, ChartSource& s, std::string& error) {
    if (options.wavPath.empty()) {
        s.source = signalSource(options.signal, 44100.0);
        return true;
    }
    // s owns the reader from here on, so the failing returns below leave the closing to its
    // destructor.
    s.file = new FileReader();
    s.file->f = std::fopen(options.wavPath.c_str(), "rb");
    if (!s.file->f) {
        error = "cannot open " + options.wavPath;
        return false;
    }
    fseeko(s.file->f, 0, SEEK_END);
    s.file->size = static_cast<uint64_t>(ftello(s.file->f));
    if (!openWavStream(s.wav, *s.file, error)) {
        error = options.wavPath + ": " + error;
        return false;
    }
    s.source = wavSource(s.wav);
    return true;
}

double chartMoment(const ChartOptions& options, ChartType chart) {
    if (options.at >= 0.0) return options.at;
    // With demo parts of 4 s, chart 2 of a signal is pictured at 2 * 4 + 2 = 10 s.
    return options.wavPath.empty() ? chart * demoPartSeconds + demoPartSeconds / 2 : 0.0;
}

void feedToMoment(SignalPath& path, SampleSource& source, double seconds, ChartType chart) {
    const MomentSpan span = momentSpan(path, sourceRate(source), seconds);
    seekSource(source, span.from);
    SampleFrames frames(source);
    std::string error;
    feedMoment(path, frames, span.frames, chart, error);
}
