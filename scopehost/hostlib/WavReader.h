// WAV files for the host: opened through the wide Win32 file functions and streamed in blocks
// by scopehost/audio/WavStream, so that a file of any length plays in the same small memory.
#pragma once

#include <cstdint>
#include <string>

#include "scopehost/audio/WavStream.h"

// A file read through CreateFileW and ReadFile at explicit offsets.
class FileReader : public ByteReader {
  public:
    FileReader() = default;
    ~FileReader() override { close(); }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // `path` in UTF-8. False with a one-line reason (without the name) for a missing file, a
    // folder or a file that cannot be opened.
    bool open(const std::string& path, std::string& error);
    void close();
    size_t readAt(uint64_t offset, uint8_t* into, size_t size) override;
    uint64_t length() const override { return size; }

  private:
    void* handle = nullptr;
    uint64_t size = 0;
};

struct WavFile {
    FileReader file;
    WavStream stream; // reads from `file`
};

// Opens `path` (UTF-8) and walks its chunks, ready to read from its first frame. False with a
// one-line reason that starts with the file's name: a missing or unreadable file, a folder, and
// everything walkWavChunks refuses.
bool openWavFile(const std::string& path, WavFile& wav, std::string& error);
