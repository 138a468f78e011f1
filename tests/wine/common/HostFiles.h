// Files and folders the host tool tests make for themselves, and RIFF images to fill them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>
#include <vector>

// A fresh folder under the temporary folder, removed with everything in it when destroyed.
class ScratchFolder {
  public:
    explicit ScratchFolder(const char* tag);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const std::string& name) const { return path + "\\" + name; }
    std::string path;
};

// A folder and everything in it, by its wide name.
void removeTree(const std::wstring& folder);

// Paths in UTF-8, through the wide functions.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool fileExists(const std::string& path);
bool makeFolder(const std::string& path);
// `header`, then `dataBytes` of zeros left to the file system as a hole: a long file in no time.
bool writeSparseWav(const std::string& path, const std::vector<uint8_t>& header, uint64_t dataBytes);
// A whole file as text ("" when it cannot be read), and how often `what` stands in a text.
std::string readText(const std::string& path);
// A JSON file parsed whole (a discarded value when it is missing or no JSON).
nlohmann::json readJson(const std::string& path);
size_t countOf(const std::string& text, const std::string& what);

// Little-endian byte building.
struct ByteWriter {
    std::vector<uint8_t> b;
    ByteWriter& u8(uint8_t v);
    ByteWriter& u16(uint16_t v);
    ByteWriter& pcm16(double v); // a sample at full scale 1, rounded to 16 bits
    ByteWriter& u32(uint32_t v);
    ByteWriter& s24(int32_t v);
    ByteWriter& f32(float v);
    ByteWriter& text(const char* fourcc);
    ByteWriter& bytes(const std::vector<uint8_t>& more);
};

struct RiffChunk {
    const char* id;
    std::vector<uint8_t> body;
    int64_t claimedSize = -1; // the size field when it should lie; -1 tells the truth
};

// "RIFF" <size> <form> and the chunks, each padded to an even length.
std::vector<uint8_t> riffImage(const char* form, const std::vector<RiffChunk>& chunks,
                               int64_t claimedRiffSize = -1);
// A "fmt " body: PCM (tag 1) or float (tag 3).
std::vector<uint8_t> formatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits);
