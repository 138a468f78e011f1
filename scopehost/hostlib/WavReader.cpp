/*
 * Serves the bytes of a disk file at any offset to the WAV stream that reads from it. open tells
 * folders, pipes and devices from disk files before it keeps a handle, and readAt then starts only
 * within the size measured at that moment. failed marks a read that went wrong, as opposed to one
 * that met the end. openWavFile joins reader and stream and puts the file's name before the
 * reason.
 */
#include "scopehost/hostlib/WavReader.h"

#include <windows.h>

#include <algorithm>

#include "scopehost/hostlib/EffectModule.h"
#include "scopehost/hostlib/HostPaths.h"

bool FileReader::open(const std::string& path, std::string& error) {
    // The reader is emptied first and handle is set only after the last check, so a failed open
    // leaves it closed with size 0.
    close();
    failed = false;
    const std::string problem = nameProblem(path);
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    const std::wstring wide = systemPath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME) {
            const std::string reason = pathFailure(path, code);
            error = reason == systemReason(code) ? "no such file" : reason;
            return false;
        }
        // Pipes and devices have no attributes; opened without waiting they say what they are.
        HANDLE probe = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        const DWORD type = probe != INVALID_HANDLE_VALUE ? GetFileType(probe) : FILE_TYPE_UNKNOWN;
        if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
        error = type == FILE_TYPE_PIPE   ? "is a pipe, not a WAV file (the host reads files on a disk)"
                : type == FILE_TYPE_CHAR ? "is a device, not a WAV file (the host reads files on a disk)"
                                         : "cannot open: " + systemReason(code);
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = "is a folder, not a WAV file";
        return false;
    }
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = "cannot open: " + systemReason(GetLastError());
        return false;
    }
    // Having attributes does not prove a disk file, so the open handle is asked as well.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        error = GetFileType(h) == FILE_TYPE_PIPE
                    ? "is a pipe, not a WAV file (the host reads files on a disk)"
                    : "is a device, not a WAV file (the host reads files on a disk)";
        CloseHandle(h);
        return false;
    }
    LARGE_INTEGER length;
    if (!GetFileSizeEx(h, &length) || length.QuadPart < 0) {
        error = "cannot tell the file's size: " + systemReason(GetLastError());
        CloseHandle(h);
        return false;
    }
    handle = h;
    size = static_cast<uint64_t>(length.QuadPart);
    return true;
}

void FileReader::close() {
    // open never stores INVALID_HANDLE_VALUE, so null alone means closed, and a second close does
    // nothing.
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
    handle = nullptr;
    size = 0;
}

size_t FileReader::readAt(uint64_t offset, uint8_t* into, size_t n) {
    // Reading at or past the end is no error: it gives 0 and leaves failed alone.
    if (!handle || offset >= size) return 0;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(static_cast<HANDLE>(handle), at, nullptr, FILE_BEGIN)) {
        failed = true;
        return 0;
    }
    size_t done = 0;
    while (done < n) {
        // ReadFile counts in 32 bits, so a long read goes in pieces of at most 1 GiB: 2.5 GiB
        // takes 1, 1 and 0.5.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(handle), into + done, want, &got, nullptr)) {
            failed = true;
            break;
        }
        // Success with no bytes is the end of the file, met early if it shrank after open; the
        // caller gets the short count.
        if (got == 0) break;
        done += got;
    }
    return done;
}

bool openWavFile(const std::string& path, WavFile& wav, std::string& error) {
    std::string reason;
    if (!wav.file.open(path, reason) || !openWavStream(wav.stream, wav.file, reason)) {
        error = shownName(path) + ": " + reason;
        return false;
    }
    return true;
}
