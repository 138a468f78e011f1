/*
 * Opens a recording and serves it as left and right doubles, block by block, whatever its format.
 * openNativeAudio first turns away what is no plain file with contents, then looks at the first
 * four bytes: the RIFF family goes to WavInput, anything else to SndfileInput. The name's
 * extension plays no part in that choice. Both inputs fill their facts in open, and seek and read
 * rely on those facts, so open must have succeeded first. Errors carry the path, and read errors
 * also the time reached.
 */
#include "report/native/NativeAudio.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "scopehost/audio/WavStream.h"
#include "scopehost/report/PhaseReportText.h"

const char* const nativeFormatNames = "WAV, RF64, BW64, FLAC, Ogg Vorbis, Opus, MP3, AIFF, CAF and W64";

namespace {

const char* const recordingExtensions[] = {"wav",  "wave", "rf64", "bw64", "flac", "ogg", "oga",
                                           "opus", "mp3",  "aif",  "aiff", "aifc", "caf", "w64"};

std::string reason(int code) {
    return std::string(std::strerror(code)) + " (" + std::to_string(code) + ")";
}

// Owns its descriptor and closes it when destroyed, also after an open that failed halfway. Reads
// name their own offset, so the descriptor's position plays no part.
class FdReader : public ByteReader {
  public:
    ~FdReader() override {
        if (fd_ >= 0) close(fd_);
    }
    bool open(const std::string& path, std::string& error) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat s = {};
        // When the open fails, fstat is not called, so errno still holds the reason of the call
        // that failed.
        if (fd_ < 0 || fstat(fd_, &s) != 0) {
            error = path + ": " + reason(errno);
            return false;
        }
        if (S_ISDIR(s.st_mode)) {
            error = path + ": a folder, not a recording";
            return false;
        }
        size_ = static_cast<uint64_t>(s.st_size);
        return true;
    }
    // Gives fewer bytes than asked at the end of the file or on an error; only an error sets
    // failed, which is how the two are told apart.
    size_t readAt(uint64_t offset, uint8_t* into, size_t size) override {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pread(fd_, into + done, size - done, static_cast<off_t>(offset + done));
            // A signal that interrupts the read is no error: the same range is asked for again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        return done;
    }
    uint64_t length() const override { return size_; }

  private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

std::string channelsText(int channels) {
    return std::to_string(channels) + (channels == 1 ? " channel" : " channels");
}

class WavInput : public AudioInput {
  public:
    bool open(const std::string& path, std::string& error) {
        path_ = path;
        if (!file_.open(path, error)) return false;
        if (!openWavStream(stream_, file_, error)) {
            // The path goes before the stream's own message here, while FdReader puts it in its
            // messages itself.
            error = path + ": " + error;
            return false;
        }
        const WavLayout& l = stream_.layout;
        const char* container = l.container == wavRf64 ? "RF64 " : l.container == wavBw64 ? "BW64 " : "WAV ";
        facts_.format = container + describeWavFormat(l.format);
        facts_.sampleRate = static_cast<int>(l.format.sampleRate);
        facts_.channels = static_cast<int>(l.format.channels);
        facts_.frames = static_cast<int64_t>(l.frames);
        return true;
    }
    const AudioFacts& facts() const override { return facts_; }
    bool seek(int64_t frame, std::string&) override {
        // A frame outside the recording is pulled to its nearest end: in a file of 300 frames, 500
        // becomes 300 and -5 becomes 0. That is why this seek has no failure to report.
        seekWavFrame(stream_, static_cast<uint64_t>(std::max<int64_t>(0, std::min(frame, facts_.frames))));
        return true;
    }
    bool read(double* left, double* right, size_t maxFrames, size_t& got, std::string& error) override {
        // Taken before the read so that at + got is the place reached: from frame 44100 with 22050
        // more frames read at 44100 Hz, the message says 1.5 seconds.
        const uint64_t at = stream_.position;
        // got is set on failure too, so the frames read before the error are still counted for the
        // caller.
        got = readWavFrames(stream_, left, right, maxFrames);
        if (!stream_.failed) return true;
        error = path_ + ": " + stream_.error + " at " +
                clockTextExact(static_cast<double>(at + got) / facts_.sampleRate);
        return false;
    }

  private:
    std::string path_;
    FdReader file_;
    WavStream stream_;
    AudioFacts facts_;
};

// libsndfile's message without its "Error : " and its full stop: "flac decoder lost sync".
std::string decoderReason(SNDFILE* file) {
    // With a null file libsndfile gives the reason of the last failed open, which is how
    // SndfileInput::open uses it.
    std::string text = sf_strerror(file);
    if (text.rfind("Error : ", 0) == 0) text.erase(0, 8);
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string sndfileFormat(const SF_INFO& info) {
    // libsndfile packs the container and the sample coding into one number; the masks take them
    // apart.
    const int major = info.format & SF_FORMAT_TYPEMASK, sub = info.format & SF_FORMAT_SUBMASK;
    std::string name;
    switch (major) {
    case SF_FORMAT_FLAC:
        name = "FLAC";
        break;
    case SF_FORMAT_OGG:
        // Ogg is only the container, so the name comes from the codec inside it.
        name = sub == SF_FORMAT_OPUS ? "Opus" : sub == SF_FORMAT_VORBIS ? "Ogg Vorbis" : "Ogg";
        break;
    case SF_FORMAT_MPEG:
        name = "MP3";
        break;
    case SF_FORMAT_AIFF:
        name = "AIFF";
        break;
    case SF_FORMAT_CAF:
        name = "CAF";
        break;
    case SF_FORMAT_W64:
        name = "W64";
        break;
    case SF_FORMAT_WAV:
        name = "WAV";
        break;
    case SF_FORMAT_RF64:
        name = "RF64";
        break;
    default: {
        // For containers not listed above libsndfile is asked for its own name, with a plain word
        // if it has none.
        SF_FORMAT_INFO f = {};
        f.format = major;
        name = sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &f, sizeof f) == 0 && f.name ? f.name : "audio";
    }
    }
    // Codings without a fixed sample size add nothing here: a FLAC file may read "FLAC 16-bit, 2
    // channels, 44100 Hz", an MP3 "MP3, 2 channels, 44100 Hz".
    const char* bits = sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8 ? " 8-bit"
                       : sub == SF_FORMAT_PCM_16                          ? " 16-bit"
                       : sub == SF_FORMAT_PCM_24                          ? " 24-bit"
                       : sub == SF_FORMAT_PCM_32                          ? " 32-bit"
                       : sub == SF_FORMAT_FLOAT                           ? " 32-bit float"
                       : sub == SF_FORMAT_DOUBLE                          ? " 64-bit float"
                                                                          : "";
    return name + bits + ", " + channelsText(info.channels) + ", " + std::to_string(info.samplerate) + " Hz";
}

// libsndfile's MP3 decoder prints notes on stderr while it probes a file that is no MP3: they
// are kept out of the program's own lines. Files are opened on the main thread only.
SNDFILE* openQuietly(const std::string& path, SF_INFO& info) {
    // Lines still in the buffer must reach the real stderr before descriptor 2 points at
    // /dev/null, or they would be lost.
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirected only when a copy of the old descriptor exists, since otherwise stderr could not
    // be brought back. Descriptor 2 belongs to the whole process, so another thread's messages
    // would vanish meanwhile.
    if (kept >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (kept >= 0) {
        dup2(kept, STDERR_FILENO);
        close(kept);
    }
    if (null >= 0) close(null);
    return file;
}

// Owns the libsndfile handle. at_ follows the frame the next read starts from, kept only so that a
// decoder error can say where it happened.
class SndfileInput : public AudioInput {
  public:
    ~SndfileInput() override {
        if (file_) sf_close(file_);
    }
    bool open(const std::string& path, DecoderNotes& notes, std::string& error) {
        path_ = path;
        notes_ = &notes;
        // libsndfile wants the format field at zero when it opens a file for reading, except for
        // raw data.
        SF_INFO info = {};
        file_ = openQuietly(path, info);
        if (!file_) {
            // libsndfile's reason for contents it cannot place speaks of pipes; the file was there.
            std::string why = decoderReason(nullptr);
            if (why.find("possibly a pipe") != std::string::npos || why.empty())
                why = "its contents are none of them";
            error =
                path + ": not a recording this program reads (" + why + "); it reads " + nativeFormatNames;
            return false;
        }
        // Later code divides by the rate to make times and reads the first channel of each frame,
        // so neither may be zero.
        if (info.channels < 1 || info.samplerate < 1) {
            error = path + ": no channels or no sample rate";
            return false;
        }
        // Lossy decodes keep their overs: a master check wants to see them.
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_FALSE);
        facts_.format = sndfileFormat(info);
        facts_.sampleRate = info.samplerate;
        facts_.channels = info.channels;
        facts_.frames = std::max<sf_count_t>(0, info.frames);
        return true;
    }
    const AudioFacts& facts() const override { return facts_; }
    bool seek(int64_t frame, std::string& error) override {
        // The frame is passed on as given, without the clamp WavInput has, so a place the decoder
        // cannot reach is an error. at_ then keeps its old value.
        if (sf_seek(file_, frame, SEEK_SET) < 0) {
            error = path_ + ": cannot go to " +
                    clockTextExact(static_cast<double>(frame) / facts_.sampleRate) + " (frame " +
                    std::to_string(frame) + "): " + sf_strerror(file_);
            return false;
        }
        at_ = frame;
        return true;
    }
    bool read(double* left, double* right, size_t maxFrames, size_t& got, std::string& error) override {
        const size_t channels = static_cast<size_t>(facts_.channels);
        // Holds whole frames with their channels side by side, and is kept between calls so that
        // blocks of the same size need no new memory.
        block_.resize(maxFrames * channels);
        const sf_count_t n = sf_readf_double(file_, block_.data(), static_cast<sf_count_t>(maxFrames));
        got = static_cast<size_t>(std::max<sf_count_t>(0, n));
        for (size_t i = 0; i < got; ++i) {
            // Frame i starts at i * channels: with three channels, frame 2 starts at sample 6.
            const double* frame = block_.data() + i * channels;
            left[i] = frame[0];
            // Mono goes to both sides; with more than two channels only the first two are used.
            right[i] = channels > 1 ? frame[1] : frame[0];
        }
        // Moved on before the error check, so the message counts the frames this call still got:
        // after a seek to 48000 and 1200 good frames it names frame 49200.
        at_ += static_cast<int64_t>(got);
        if (sf_error(file_) != SF_ERR_NO_ERROR) {
            error = path_ + ": the decoder stopped at " +
                    clockTextExact(static_cast<double>(at_) / facts_.sampleRate) + " (frame " +
                    std::to_string(at_) + "): " + decoderReason(file_);
            return false;
        }
        // The end of the recording is no error: got is then less than maxFrames, or 0.
        return true;
    }

  private:
    std::string path_;
    DecoderNotes* notes_ = nullptr;
    SNDFILE* file_ = nullptr;
    AudioFacts facts_;
    std::vector<double> block_;
    int64_t at_ = 0;
};

// A file that cannot be read or is shorter than four bytes counts as no WAV, and its error is
// dropped because SndfileInput then tries the file and reports its own.
bool startsLikeWav(const std::string& path) {
    FdReader file;
    std::string ignored;
    uint8_t head[4] = {};
    if (!file.open(path, ignored) || file.readAt(0, head, 4) != 4) return false;
    return std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RF64", 4) == 0 ||
           std::memcmp(head, "BW64", 4) == 0;
}

} // namespace

bool nativeRecordingName(const std::string& name) {
    const size_t dot = name.rfind('.');
    // A dot at the very start marks a hidden file, not an extension, so ".wav" is refused.
    if (dot == std::string::npos || dot == 0) return false;
    // Only what follows the last dot counts: "take.2.FLAC" gives "flac" and is accepted, while
    // "take." gives an empty extension that matches nothing.
    std::string ext = name.substr(dot + 1);
    // Lowered by hand for A to Z only, so the result does not depend on the locale.
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* known : recordingExtensions)
        if (ext == known) return true;
    return false;
}

// Returns null with error set on failure; otherwise the caller owns the input, which is ready to
// read from its first frame.
std::unique_ptr<AudioInput> openNativeAudio(const std::string& path, DecoderNotes& notes,
                                            std::string& error) {
    struct stat s = {};
    // This looks at the path before anything opens it, since opening a pipe for reading would
    // block until a writer came. Links are followed, so a link to a recording is accepted.
    if (stat(path.c_str(), &s) != 0) {
        error = path + ": " + reason(errno);
        return nullptr;
    }
    if (S_ISDIR(s.st_mode)) {
        error = path + ": a folder, not a recording";
        return nullptr;
    }
    // Never waited on: a pipe or a device has no length and no place to seek to.
    if (!S_ISREG(s.st_mode)) {
        error = path + ": is " + (S_ISFIFO(s.st_mode) ? "a pipe" : "no plain file") +
                ", not a recording (the report reads files on a disk)";
        return nullptr;
    }
    if (s.st_size == 0) {
        error = path + ": an empty file (0 bytes), no recording";
        return nullptr;
    }
    if (startsLikeWav(path)) {
        auto wav = std::make_unique<WavInput>();
        // A file that starts like a WAV but does not open as one ends here with that reason;
        // libsndfile is not tried after it.
        if (!wav->open(path, error)) return nullptr;
        return wav;
    }
    auto other = std::make_unique<SndfileInput>();
    if (!other->open(path, notes, error)) return nullptr;
    return other;
}
