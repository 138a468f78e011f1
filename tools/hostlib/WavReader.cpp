/*
 * Reads a WAV file in one pass of checks, each of which ends the call with a reason that starts
 * with the path. The RIFF header is found first, then the format chunk is read and parsed, then
 * the data chunk is measured, read and decoded. The order matters because decoding needs the
 * parsed format. Sizes claimed by the file are tested before memory is set aside for them.
 */
#include "tools/hostlib/WavReader.h"

#include <windows.h>

#include <mmsystem.h>

#include <new>
#include <vector>

namespace {

// Larger "fmt " chunks exist only in broken or hostile files.
const DWORD maxFormatBytes = 4096;

// Closes the file on whichever return leaves readWavFile(), so the error paths need no cleanup of
// their own.
struct MmioFile {
    HMMIO handle = nullptr;
    ~MmioFile() {
        if (handle) mmioClose(handle, 0);
    }
};

// Reads exactly `size` bytes of the current chunk; false when the file ends first.
bool readAll(HMMIO file, void* into, DWORD size) {
    if (size == 0) return true;
    LONG got = mmioRead(file, static_cast<HPSTR>(into), static_cast<LONG>(size));
    // mmioRead gives -1 on failure, which as a DWORD would be a huge count, so the sign is tested
    // first. A short count means the file ended early.
    return got >= 0 && static_cast<DWORD>(got) == size;
}

} // namespace

bool readWavFile(const std::string& path, StereoClip& clip, WavFormat& format, std::string& error) {
    const std::string where = path + ": ";
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = where + "no such file";
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = where + "is a folder, not a WAV file";
        return false;
    }
    MmioFile file;
    // Zeroed so that mmio uses its default file handling and buffering; on failure the error code
    // comes back in wErrorRet.
    MMIOINFO info = {};
    file.handle = mmioOpenA(const_cast<LPSTR>(path.c_str()), &info, MMIO_READ | MMIO_DENYWRITE);
    if (!file.handle) {
        error = where + "cannot open (mmio error " + std::to_string(info.wErrorRet) + ")";
        return false;
    }

    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(file.handle, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) {
        error = where + "not a WAV file (no RIFF WAVE header)";
        return false;
    }
    // Search each chunk from the start of the form: "data" may come before "fmt ".
    const LONG formStart = static_cast<LONG>(riff.dwDataOffset + 4);

    MMCKINFO fmt = {};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(file.handle, &fmt, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        error = where + "no format chunk (\"fmt \") in the WAV file";
        return false;
    }
    if (fmt.cksize > maxFormatBytes) {
        error = where + "format chunk claims " + std::to_string(fmt.cksize) + " bytes";
        return false;
    }
    std::vector<uint8_t> fmtBytes(fmt.cksize);
    if (!readAll(file.handle, fmtBytes.data(), fmt.cksize)) {
        error = where + "truncated: the file ends inside its format chunk";
        return false;
    }
    std::string reason;
    if (!parseWavFormat(fmtBytes.data(), fmtBytes.size(), format, reason)) {
        error = where + reason;
        return false;
    }

    // The position is now past the format bytes, and a chunk search only runs forward, so a data
    // chunk placed earlier would be missed without this.
    if (mmioSeek(file.handle, formStart, SEEK_SET) != formStart) {
        error = where + "cannot seek in the file";
        return false;
    }
    MMCKINFO data = {};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(file.handle, &data, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        error = where + "no data chunk in the WAV file";
        return false;
    }
    // The chunk's claim against what the file really holds, before any allocation.
    const LONG here = mmioSeek(file.handle, 0, SEEK_CUR);
    const LONG end = mmioSeek(file.handle, 0, SEEK_END);
    if (here < 0 || end < here || mmioSeek(file.handle, here, SEEK_SET) != here) {
        error = where + "cannot seek in the file";
        return false;
    }
    const DWORD available = static_cast<DWORD>(end - here);
    // More bytes than claimed is fine, as other chunks may follow the data. A claim of 1000 with
    // 600 left is refused.
    if (data.cksize > available) {
        error = where + "truncated: the data chunk claims " + std::to_string(data.cksize) +
                " bytes, the file holds " + std::to_string(available);
        return false;
    }
    std::vector<uint8_t> bytes;
    // A claim that fits the file can still be more than the process can allocate, so that too
    // becomes an error text.
    try {
        bytes.resize(data.cksize);
    } catch (const std::bad_alloc&) {
        error = where + "too large to hold in memory";
        return false;
    }
    if (!readAll(file.handle, bytes.data(), data.cksize)) {
        error = where + "truncated: read error inside the data chunk";
        return false;
    }
    // The clip is first handed on here, so earlier failures leave it untouched, while format may
    // already have been filled in.
    if (!decodeWavData(format, bytes.data(), bytes.size(), clip, reason)) {
        error = where + reason;
        return false;
    }
    return true;
}
