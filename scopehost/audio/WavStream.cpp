#include "scopehost/audio/WavStream.h"

#include <algorithm>
#include <cstring>

namespace {

const uint32_t streamingSize = 0xFFFFFFFFu;

uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t u64(const uint8_t* p) {
    return static_cast<uint64_t>(u32(p)) | (static_cast<uint64_t>(u32(p + 4)) << 32);
}
bool isId(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

bool readExactly(ByteReader& file, uint64_t offset, uint8_t* into, size_t size) {
    return file.readAt(offset, into, size) == size;
}

// The 64-bit sizes of an RF64/BW64 "ds64" chunk; a chunk whose 32-bit size is 0xFFFFFFFF takes
// its size from here.
struct Ds64 {
    bool present = false;
    uint64_t riffSize = 0;
    uint64_t dataSize = 0;
    struct Entry {
        uint8_t id[4];
        uint64_t size;
    };
    std::vector<Entry> table;
};

const uint32_t ds64FixedBytes = 28;
const uint32_t ds64MaxEntries = 64;

bool readDs64(ByteReader& file, uint64_t body, uint64_t size, Ds64& ds64, std::string& error) {
    uint8_t fixed[ds64FixedBytes];
    if (size < ds64FixedBytes || !readExactly(file, body, fixed, sizeof fixed)) {
        error = "truncated: the ds64 chunk is shorter than 28 bytes";
        return false;
    }
    ds64.present = true;
    ds64.riffSize = u64(fixed);
    ds64.dataSize = u64(fixed + 8);
    const uint32_t entries = std::min(u32(fixed + 24), ds64MaxEntries);
    for (uint32_t i = 0; i < entries && ds64FixedBytes + 12 * (i + 1) <= size; ++i) {
        uint8_t entry[12];
        if (!readExactly(file, body + ds64FixedBytes + 12 * i, entry, sizeof entry)) break;
        Ds64::Entry e;
        std::memcpy(e.id, entry, 4);
        e.size = u64(entry + 4);
        ds64.table.push_back(e);
    }
    return true;
}

// The size of a chunk as its header and a ds64 table say; false when it is "to the end".
bool chunkSize(const uint8_t* header, const Ds64& ds64, uint64_t& size) {
    const uint32_t small = u32(header + 4);
    size = small;
    if (small != streamingSize || !ds64.present) return small != streamingSize;
    if (isId(header, "data")) {
        size = ds64.dataSize;
        return true;
    }
    for (const Ds64::Entry& e : ds64.table)
        if (std::memcmp(e.id, header, 4) == 0) {
            size = e.size;
            return true;
        }
    return false;
}

// Four printable ASCII characters: what every chunk id is made of.
bool plausibleId(const uint8_t* p) {
    for (int i = 0; i < 4; ++i)
        if (p[i] < 0x20 || p[i] > 0x7E) return false;
    return true;
}

// A chunk header where one may be: an id of letters, digits, spaces or underscores and a size
// that fits in the form (or says "to the end").
bool plausibleChunkAt(ByteReader& file, uint64_t at, uint64_t formEnd) {
    uint8_t header[8];
    if (at + 8 > formEnd || !readExactly(file, at, header, sizeof header)) return false;
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = header[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
              c == '_'))
            return false;
    }
    const uint32_t size = u32(header + 4);
    return size == streamingSize || size <= formEnd - (at + 8);
}

// Where the chunk after an odd-sized one starts. The pad byte comes first; some writers leave
// it out, so where the padded place holds no chunk and the unpadded one does, that wins.
uint64_t nextChunk(ByteReader& file, uint64_t body, uint64_t size, uint64_t formEnd) {
    const uint64_t unpadded = body + size;
    if (!(size & 1) || unpadded < body) return unpadded;
    if (plausibleChunkAt(file, unpadded + 1, formEnd) || !plausibleChunkAt(file, unpadded, formEnd))
        return unpadded + 1;
    return unpadded;
}

// A chunk id for messages: printable as it is, else in hex.
std::string idText(const uint8_t* p) {
    if (plausibleId(p)) return "\"" + std::string(reinterpret_cast<const char*>(p), 4) + "\"";
    static const char hex[] = "0123456789abcdef";
    std::string text = "0x";
    for (int i = 0; i < 4; ++i)
        text += std::string(1, hex[p[i] >> 4]) + hex[p[i] & 15];
    return text;
}

const uint64_t sizeWrap = 1ull << 32;

} // namespace

size_t MemoryReader::readAt(uint64_t offset, uint8_t* into, size_t n) {
    if (offset >= size) return 0;
    const size_t got = static_cast<size_t>(std::min<uint64_t>(n, size - offset));
    std::memcpy(into, bytes + offset, got);
    return got;
}

bool walkWavChunks(ByteReader& file, WavLayout& layout, std::string& error) {
    layout = WavLayout();
    const uint64_t fileEnd = file.length();
    uint8_t head[12];
    if (!readExactly(file, 0, head, sizeof head) || !isId(head + 8, "WAVE") ||
        !(isId(head, "RIFF") || isId(head, "RF64") || isId(head, "BW64"))) {
        error = file.failed ? "cannot read the file" : "not a WAV file (no RIFF WAVE header)";
        return false;
    }
    layout.container = isId(head, "RIFF") ? wavRiff : isId(head, "RF64") ? wavRf64 : wavBw64;
    const uint32_t riffSize = u32(head + 4);
    // A recorder that streams leaves the sizes for "as far as the file goes".
    const bool streaming = layout.container == wavRiff && (riffSize == 0 || riffSize == streamingSize);
    // A RIFF longer than 32 bits can say: its writer wrapped the sizes, and only the file's own
    // length tells where the form ends.
    const bool wrapped = layout.container == wavRiff && fileEnd - 8 > 0xFFFFFFFFull;
    uint64_t formEnd =
        streaming || wrapped ? fileEnd : std::min<uint64_t>(fileEnd, 8 + static_cast<uint64_t>(riffSize));

    Ds64 ds64;
    bool haveFormat = false, haveData = false;
    uint64_t dataBytes = 0, formatAt = 0;
    std::string stop; // why the walk ended early, for the message
    std::string cut;  // where the file ends inside a chunk's header, for the message
    uint32_t walked = 0;
    // On past the data chunk too: a second "fmt " anywhere makes the format ambiguous.
    for (uint64_t at = 12; at < formEnd;) {
        // A hostile file of empty chunks would otherwise cost a read per 8 bytes of a huge file.
        if (++walked > wavMaxChunks) {
            if (haveFormat && haveData) break;
            error = "no format and data chunk among the first " + std::to_string(wavMaxChunks) + " chunks";
            return false;
        }
        uint8_t header[8];
        const size_t got = at + 8 <= formEnd ? file.readAt(at, header, sizeof header) : 0;
        if (got < sizeof header && file.failed) {
            error = "cannot read the file at byte " + std::to_string(at);
            return false;
        }
        if (got < sizeof header) {
            const uint64_t end = got > 0 ? at + got : formEnd;
            const uint64_t held = end - at;
            if (got == 0 && held > 0)
                file.readAt(at, header, static_cast<size_t>(std::min<uint64_t>(held, 4)));
            cut = (formEnd < fileEnd ? "truncated: the RIFF form ends at byte "
                                     : "truncated: the file ends at byte ") +
                  std::to_string(end) + ", inside the header of the chunk at byte " + std::to_string(at) +
                  (held >= 4 ? " (" + idText(header) + ", " : " (") + std::to_string(held) +
                  " of its 8 bytes)";
            break;
        }
        const uint64_t body = at + 8;
        uint64_t size = 0;
        const bool sized = chunkSize(header, ds64, size);

        if (isId(header, "ds64") && at == 12 && layout.container != wavRiff) {
            if (!readDs64(file, body, size, ds64, error)) return false;
            // Compared before adding: a size of 2^64 - 1 must not wrap to a form of 7 bytes.
            formEnd = ds64.riffSize >= 4 && ds64.riffSize <= fileEnd - 8 ? 8 + ds64.riffSize : fileEnd;
        } else if (isId(header, "fmt ")) {
            if (haveFormat) {
                error = "two format chunks (\"fmt \" at byte " + std::to_string(formatAt) + " and at byte " +
                        std::to_string(at) + "): which one describes the samples is ambiguous";
                return false;
            }
            if (!sized || size > wavMaxFormatBytes) {
                error = "format chunk claims " + std::to_string(sized ? size : streamingSize) + " bytes";
                return false;
            }
            uint8_t chunk[wavMaxFormatBytes];
            if (body + size > fileEnd || !readExactly(file, body, chunk, static_cast<size_t>(size))) {
                error = "truncated: the file ends at byte " + std::to_string(fileEnd) +
                        ", inside the format chunk at byte " + std::to_string(at) + " (" +
                        std::to_string(fileEnd - std::min(fileEnd, body)) + " of its " +
                        std::to_string(size) + " bytes)";
                return false;
            }
            if (!parseWavFormat(chunk, static_cast<size_t>(size), layout.format, error)) return false;
            haveFormat = true;
            formatAt = at;
        } else if (isId(header, "data") && !haveData) {
            const bool toEnd = !sized || (size == 0 && streaming);
            const uint64_t held = fileEnd - std::min(fileEnd, body);
            if (toEnd) size = held;
            // A wrapped size is the true one less whole multiples of 2^32: the largest that
            // still fits in the file is taken, what follows (a LIST or two) being far smaller.
            if (wrapped && !toEnd && held > size && held - size >= sizeWrap)
                size += (held - size) / sizeWrap * sizeWrap;
            if (size > held) {
                error = "truncated: the data chunk claims " + std::to_string(size) +
                        " bytes, the file holds " + std::to_string(held);
                return false;
            }
            layout.dataOffset = body;
            dataBytes = size;
            haveData = true;
            if (toEnd) formEnd = std::min(formEnd, body); // nothing can follow it
        } else if (!sized) {
            // An unknown chunk of unknown size: nothing after it can be found.
            stop = "; the walk stopped at a " + idText(header) + " chunk of unknown size";
            break;
        }
        if (size > formEnd - std::min(formEnd, body)) {
            stop = "; the walk stopped at a " + idText(header) + " chunk at byte " + std::to_string(at) +
                   " that claims " + std::to_string(size) + " bytes, past the end of the " +
                   (formEnd < fileEnd ? "RIFF form (" + std::to_string(formEnd)
                                      : "file (" + std::to_string(fileEnd)) +
                   " bytes)";
            break;
        }
        at = nextChunk(file, body, size, formEnd);
    }
    if ((!haveFormat || !haveData) && !cut.empty()) {
        error = cut + (haveFormat ? "; no data chunk before it" : "; no format chunk (\"fmt \") before it");
        return false;
    }
    if (!haveFormat) {
        error = "no format chunk (\"fmt \") in the WAV file" + stop;
        return false;
    }
    if (!haveData) {
        error = "no data chunk in the WAV file" + stop;
        return false;
    }
    layout.frames = dataBytes / static_cast<uint64_t>(layout.format.blockAlign);
    if (layout.frames == 0) {
        error = "the file holds no samples";
        return false;
    }
    return true;
}

bool openWavStream(WavStream& s, ByteReader& file, std::string& error) {
    s.file = nullptr;
    s.position = 0;
    s.failed = false;
    s.error.clear();
    if (!walkWavChunks(file, s.layout, error)) return false;
    s.buffer.assign(wavBlockBytes, 0);
    s.file = &file;
    return true;
}

void seekWavFrame(WavStream& s, uint64_t frame) {
    s.position = std::min(frame, s.layout.frames);
}

size_t readWavFrames(WavStream& s, double* left, double* right, size_t n) {
    if (!s.file || s.failed) return 0;
    const size_t align = static_cast<size_t>(s.layout.format.blockAlign);
    const size_t perRead = s.buffer.size() / align; // at least 128: a frame is at most 512 bytes
    size_t done = 0;
    while (done < n && s.position < s.layout.frames) {
        const size_t want = static_cast<size_t>(
            std::min<uint64_t>(std::min(n - done, perRead), s.layout.frames - s.position));
        const size_t bytes = want * align;
        const size_t got = s.file->readAt(s.layout.dataOffset + s.position * align, s.buffer.data(), bytes);
        const size_t whole = got / align;
        convertWavFrames(s.layout.format, s.buffer.data(), whole, left + done, right + done);
        done += whole;
        s.position += whole;
        if (got < bytes) {
            s.failed = true;
            s.error =
                s.file->failed ? "read error in the data chunk" : "the file ended inside its data chunk";
            break;
        }
    }
    return done;
}
