#include "scopehost/hostlib/OutputFile.h"

#include <windows.h>

#include <algorithm>

#include "scopehost/hostlib/HostPaths.h"

std::string partPathOf(const std::string& path) {
    return path + "." + std::to_string(GetCurrentProcessId()) + ".part";
}

bool commitPart(const std::string& part, const std::string& path, std::string& error) {
    if (MoveFileExW(systemPath(part).c_str(), systemPath(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = "cannot write " + path + ": " + systemReason(GetLastError());
    removeFile(part);
    return false;
}

void removeFile(const std::string& path) {
    DeleteFileW(systemPath(path).c_str());
}

bool fileIsThere(const std::string& path) {
    const DWORD a = GetFileAttributesW(systemPath(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

PartFile::~PartFile() {
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
    if (!part_.empty()) removeFile(part_);
}

bool PartFile::fail(unsigned long code, std::string& error) {
    error = "cannot write " + path_ + ": " + systemReason(code);
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    if (!part_.empty()) removeFile(part_);
    part_.clear();
    return false;
}

bool PartFile::open(const std::string& path, std::string& error) {
    path_ = path;
    part_ = partPathOf(path);
    HANDLE h = CreateFileW(systemPath(part_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        part_.clear();
        return fail(code, error);
    }
    handle_ = h;
    return true;
}

bool PartFile::write(const std::string& text, std::string& error) {
    if (!handle_) return fail(ERROR_INVALID_HANDLE, error);
    size_t done = 0;
    while (done < text.size()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 30));
        if (!WriteFile(static_cast<HANDLE>(handle_), text.data() + done, want, &wrote, nullptr))
            return fail(GetLastError(), error);
        if (wrote == 0) return fail(ERROR_DISK_FULL, error);
        done += wrote;
    }
    return true;
}

bool PartFile::finish(std::string& error) {
    if (!handle_) return part_.empty() ? fail(ERROR_INVALID_HANDLE, error) : true;
    const bool flushed = FlushFileBuffers(static_cast<HANDLE>(handle_)) != 0;
    const DWORD code = flushed ? 0 : GetLastError();
    const bool closed = CloseHandle(static_cast<HANDLE>(handle_)) != 0;
    handle_ = nullptr;
    if (!flushed || !closed) return fail(flushed ? GetLastError() : code, error);
    return true;
}

bool PartFile::commit(std::string& error) {
    if (!finish(error)) return false;
    const std::string part = part_;
    part_.clear();
    return commitPart(part, path_, error);
}

bool writeWholeFile(const std::string& path, const std::string& text, std::string& error) {
    PartFile f;
    return f.open(path, error) && f.write(text, error) && f.commit(error);
}
