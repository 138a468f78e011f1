/*
 * Writes text to a part file named after the target and the process, and moves it over the target
 * in one rename. PartFile goes through open, write and finish; a non-empty part_ means the object
 * still has to remove that file, and a non-null handle_ that it is open. A failed write or finish
 * ends in fail, which clears both. Parts left by processes that have ended are swept by
 * removeLeftoverParts, which reads the process id back out of the name.
 */
#include "scopehost/hostlib/OutputFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "scopehost/hostlib/HostPaths.h"

// The id keeps two processes writing the same path apart: "a.wav" in process 1234 gives
// "a.wav.1234.part", the form partProcess takes apart.
std::string partPathOf(const std::string& path) {
    return path + "." + std::to_string(GetCurrentProcessId()) + ".part";
}

bool commitPart(const std::string& part, const std::string& path, std::string& error) {
    if (MoveFileExW(systemPath(part).c_str(), systemPath(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = "cannot write " + shownName(path) + ": " + pathFailure(path, GetLastError());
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

namespace {

// The process id of a part's name, or 0 when it is no part name: "<name>.<digits>.part".
unsigned long partProcess(const std::string& file, std::string& name) {
    const std::string tail = ".part";
    if (file.size() <= tail.size() || file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    // "a.wav.1234.part" leaves "a.wav.1234" here; the last dot splits it into the name "a.wav" and
    // the id 1234.
    const std::string rest = file.substr(0, file.size() - tail.size());
    const size_t dot = rest.rfind('.');
    // A dot and at most ten digits, enough for 4294967295, so the 64-bit sum below cannot
    // overflow.
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size() || rest.size() - dot > 11) return 0;
    unsigned long long id = 0;
    for (size_t i = dot + 1; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9') return 0;
        id = id * 10 + static_cast<unsigned>(rest[i] - '0');
    }
    if (id == 0 || id > 0xFFFFFFFFull) return 0;
    name = rest.substr(0, dot);
    return static_cast<unsigned long>(id);
}

// Whether process `id` still runs; unknown (no right to ask) counts as running.
bool processRuns(unsigned long id) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    // Windows gives ERROR_INVALID_PARAMETER for an id that no process has. Another failure, such
    // as denied access, proves nothing, so the part is kept.
    if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, hence the
    // look at its exit code.
    const bool runs = !GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
    CloseHandle(h);
    return runs;
}

uint64_t ticks(const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

} // namespace

int removeLeftoverParts(const std::string& folder, bool (*ours)(const std::string& name)) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((systemPath(folder) + L"\\*.part").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string file = narrow(found.cFileName);
        std::string name;
        const unsigned long id = partProcess(file, name);
        if (!id || id == GetCurrentProcessId() || !ours(name)) continue;
        // A part written since this process started is kept whatever its id says. The time test
        // comes first and spares opening the process.
        if (ticks(found.ftLastWriteTime) >= ticks(created) || processRuns(id)) continue;
        const std::string path = joinPath(folder, file);
        removeFile(path);
        // Counts the file when it is really gone, as removeFile reports no failure.
        removed += !fileIsThere(path);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

PartFile::~PartFile() {
    // The handle must be closed first: the file was opened without sharing, so it cannot be
    // deleted while open.
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
    if (!part_.empty()) removeFile(part_);
}

bool PartFile::fail(unsigned long code, std::string& error) {
    // Built before the cleanup, because part_ is emptied below and tells which name the system
    // refused.
    error = "cannot write " + shownName(path_) + ": " + pathFailure(part_.empty() ? path_ : part_, code);
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    if (!part_.empty()) removeFile(part_);
    part_.clear();
    return false;
}

bool PartFile::open(const std::string& path, std::string& error) {
    path_ = path;
    part_ = partPathOf(path);
    // The part name is longer than the path, so it is the one that has to fit.
    const std::string problem = nameProblem(part_);
    if (!problem.empty()) {
        part_.clear();
        error = "cannot write " + shownName(path) + ": " + problem;
        return false;
    }
    HANDLE h = CreateFileW(systemPath(part_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // Emptied before fail, so that a file this object could not open is not deleted.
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
        // WriteFile takes a 32-bit length, so long text goes in pieces of at most 1 GiB: 2.5 GiB
        // takes three writes or more.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 30));
        if (!WriteFile(static_cast<HANDLE>(handle_), text.data() + done, want, &wrote, nullptr))
            return fail(GetLastError(), error);
        // Success with nothing written would loop for ever, so it is treated as a full disk.
        if (wrote == 0) return fail(ERROR_DISK_FULL, error);
        done += wrote;
    }
    return true;
}

bool PartFile::finish(std::string& error) {
    // A second finish succeeds while the part is still held; with no part at all it fails.
    if (!handle_) return part_.empty() ? fail(ERROR_INVALID_HANDLE, error) : true;
    // Flushing brings out late disk errors while the target still has its old content. The code is
    // saved before CloseHandle can replace it.
    const bool flushed = FlushFileBuffers(static_cast<HANDLE>(handle_)) != 0;
    const DWORD code = flushed ? 0 : GetLastError();
    const bool closed = CloseHandle(static_cast<HANDLE>(handle_)) != 0;
    handle_ = nullptr;
    if (!flushed || !closed) return fail(flushed ? GetLastError() : code, error);
    return true;
}
