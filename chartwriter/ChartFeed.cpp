#include "chartwriter/ChartFeed.h"

#include <cmath>
#include <cstdio>
#include <sys/types.h>
#include <vector>

#include "effect/dsp/ChartPicture.h"

// A file read with stdio, for the WAV stream.
struct FileReader : ByteReader {
    std::FILE* f = nullptr;
    uint64_t size = 0;
    size_t readAt(uint64_t offset, uint8_t* into, size_t n) override {
        if (!f || fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) {
            failed = true;
            return 0;
        }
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

constexpr int hostBlock = 512;       // frames per process call, as a host sends them
constexpr double minimumLead = 1.0;  // seconds fed before a moment: the smoothing forgets
constexpr double maximumLead = 30.0; // what came before (0.6 to the 10th is 0.6 %)

double leadSeconds(const SignalPath& path, double rate) {
    const double smooth = path.smoothing.load();
    if (!(smooth < 1)) return maximumLead;
    const double count = smooth > 0.6 ? std::ceil(10.0 * std::log(0.6) / std::log(smooth)) : 10.0;
    const double seconds = count * path.sampleCount.load() / rate;
    return seconds < minimumLead ? minimumLead : seconds > maximumLead ? maximumLead : seconds;
}

} // namespace

ChartSource::~ChartSource() {
    delete file;
}

bool openChartSource(const ChartOptions& options, ChartSource& s, std::string& error) {
    if (options.wavPath.empty()) {
        s.source = signalSource(options.signal, 44100.0);
        return true;
    }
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
    return options.wavPath.empty() ? chart * demoPartSeconds + demoPartSeconds / 2 : 0.0;
}

void feedToMoment(SignalPath& path, SampleSource& source, double seconds, ChartType chart) {
    const double rate = sourceRate(source);
    const double lead = leadSeconds(path, rate);
    // At the very start the first whole picture is what the scope shows: its samples are fed.
    const double until = std::fmax(seconds, path.sampleCount.load() / rate);
    const double from = std::fmax(0.0, seconds - lead);
    seekSource(source, from);
    const double fullScale = 1.0 / path.inverseFullScale;
    std::vector<double> left(hostBlock), right(hostBlock), outL(hostBlock), outR(hostBlock);
    double *in[2] = {left.data(), right.data()}, *out[2] = {outL.data(), outR.data()};
    double** inputs[2] = {&in[0], &in[1]};
    double** outputs[2] = {&out[0], &out[1]};
    const int64_t frames = static_cast<int64_t>(std::llround((until - from) * rate));
    for (int64_t fed = 0; fed < frames; fed += hostBlock) {
        const int n = static_cast<int>(frames - fed < hostBlock ? frames - fed : hostBlock);
        readSource(source, left.data(), right.data(), n);
        for (int i = 0; i < n; ++i) {
            left[i] *= fullScale;
            right[i] *= fullScale;
        }
        processHostBlock(path, inputs, outputs, n);
    }
    showLatestPicture(path, pictureStageFor(chart));
}
