/*
 * Creates and removes the files and folders the host tool tests work in, and builds RIFF images to
 * fill them. The ByteWriter methods append to the shared vector b and return the writer, so wider
 * values are chains of u8 calls and whole structures fit in one expression. The functions that
 * write files return false on failure, while the readers fall back to an empty text or a discarded
 * JSON value.
 */
#include "tests/wine/common/HostFiles.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "scopehost/hostlib/HostPaths.h"

// RemoveDirectoryW takes only an empty folder, so the contents go first, subfolders by recursion.
// Failures are passed over: a file that cannot be deleted leaves its parent folders standing.
void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these two entries would recurse into the folder itself and into its
            // parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring full = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &found));
        // An open search handle can keep the folder in use, so it is closed before the removal.
        FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
}

ScratchFolder::ScratchFolder(const char* tag) {
    char temp[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, temp);
    // The process id and tick count keep the folders of separate runs apart. GetTempPathA already
    // ends its result with a backslash.
    path = std::string(temp) + "lumivector-" + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount());
    CreateDirectoryA(path.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
    removeTree(widen(path));
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // An empty vector skips WriteFile, and written stays 0, which equals the size and counts as
    // success.
    const BOOL ok =
        bytes.empty() || WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

bool makeFolder(const std::string& path) {
    return CreateDirectoryW(widen(path).c_str(), nullptr) != 0;
}

bool writeSparseWav(const std::string& path, const std::vector<uint8_t>& header, uint64_t dataBytes) {
    HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(h, header.data(), static_cast<DWORD>(header.size()), &written, nullptr) &&
              written == header.size();
    // A seek and an end: the file system keeps the hole without writing it.
    LARGE_INTEGER end;
    // A header of 44 bytes with 1000 data bytes puts the end at 1044.
    end.QuadPart = static_cast<LONGLONG>(header.size() + dataBytes);
    ok = ok && SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return ok;
}

bool fileExists(const std::string& path) {
    const DWORD a = GetFileAttributesW(widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

ByteWriter& ByteWriter::u8(uint8_t v) {
    b.push_back(v);
    return *this;
}
ByteWriter& ByteWriter::u16(uint16_t v) {
    // Low byte first: 0x1234 becomes 34 12. u32 orders its halves the same way.
    return u8(v & 0xFF).u8(v >> 8);
}
ByteWriter& ByteWriter::pcm16(double v) {
    // 1.0 gives 32767 and -1.0 gives -32767, stored as 01 80. Values beyond full scale are not
    // clamped.
    return u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
}
ByteWriter& ByteWriter::u32(uint32_t v) {
    return u16(v & 0xFFFF).u16(v >> 16);
}
ByteWriter& ByteWriter::s24(int32_t v) {
    // The top byte of v is dropped, so -1 is stored as FF FF FF.
    return u8(v & 0xFF).u8((v >> 8) & 0xFF).u8((v >> 16) & 0xFF);
}
ByteWriter& ByteWriter::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}
ByteWriter& ByteWriter::text(const char* fourcc) {
    // Exactly four characters are read, so a shorter id such as "fmt" needs its trailing space.
    for (int i = 0; i < 4; ++i)
        u8(static_cast<uint8_t>(fourcc[i]));
    return *this;
}
ByteWriter& ByteWriter::bytes(const std::vector<uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
}

std::vector<uint8_t> riffImage(const char* form, const std::vector<RiffChunk>& chunks,
                               int64_t claimedRiffSize) {
    ByteWriter inner;
    inner.text(form);
    for (const RiffChunk& c : chunks) {
        inner.text(c.id).u32(static_cast<uint32_t>(c.claimedSize >= 0 ? c.claimedSize : c.body.size()));
        inner.bytes(c.body);
        // The pad byte is not counted in the size field: a 3-byte body says 3 but takes up 4.
        if (c.body.size() % 2) inner.u8(0);
    }
    ByteWriter out;
    // The true size covers the form and the chunks but not these first 8 bytes.
    out.text("RIFF").u32(static_cast<uint32_t>(claimedRiffSize >= 0 ? claimedRiffSize : inner.b.size()));
    return out.bytes(inner.b).b;
}

std::vector<uint8_t> formatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Bytes per frame: 2 channels of 16 bits give 4, and at 48000 frames a second 192000 bytes per
    // second.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return ByteWriter().u16(tag).u16(channels).u32(rate).u32(rate * align).u16(align).u16(bits).b;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Moving on by one character counts overlapping matches too: "aa" stands twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

nlohmann::json readJson(const std::string& path) {
    return nlohmann::json::parse(readText(path), nullptr, false);
}
