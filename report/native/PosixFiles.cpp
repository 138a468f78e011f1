// The report's files on Linux: scopehost/hostlib's HostPaths.h, OutputFile.h and ConsoleText.h,
// and report/FileAccess.h, over POSIX calls. Names are bytes as typed; a printed path is the one
// typed, or the current folder before it for a relative one.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "report/FileAccess.h"
#include "scopehost/hostlib/ConsoleText.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"

namespace {

std::string reason(int code) {
    return std::string(std::strerror(code)) + " (" + std::to_string(code) + ")";
}

// When this process began, on the clock files are stamped with.
struct timespec startTime() {
    // Set on the first call and unchanged after that.
    static struct timespec started = [] {
        struct timespec t = {};
        clock_gettime(CLOCK_REALTIME, &t);
        return t;
    }();
    return started;
}

// Calling it here takes the time during start-up, before main runs; removeLeftoverParts compares
// file times with it.
const struct timespec processStart = startTime();

} // namespace

// Makes missing parents first by calling itself: "a/b/c" leads to "a", then "a/b", then the folder
// itself. A folder already there is success.
bool makeFolders(const std::string& folder, std::string& error) {
    struct stat s = {};
    if (stat(folder.c_str(), &s) == 0) {
        if (S_ISDIR(s.st_mode)) return true;
        error = "cannot make folder " + folder + ": a file of that name is there";
        return false;
    }
    const size_t slash = folder.find_last_of('/');
    // A slash at the very start has only the root before it, which needs no making.
    if (slash != std::string::npos && slash > 0) {
        std::string parentError;
        if (!makeFolders(folder.substr(0, slash), parentError)) {
            error = parentError;
            return false;
        }
    }
    // EEXIST is accepted because another process may have made the folder since the check above,
    // and because "a/b/" has already been made as its own parent "a/b".
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        error = "cannot make folder " + folder + ": " + reason(errno);
        return false;
    }
    return true;
}

// Only puts the current folder before a relative path and drops leading "./"; ".." and links stay
// as typed.
std::string fullPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    std::vector<char> here(4096);
    while (!getcwd(here.data(), here.size())) {
        // ERANGE means the buffer is too small, so it is doubled, 4096 to 8192 and on. For other
        // errors the path is returned as typed.
        if (errno != ERANGE) return path;
        here.resize(here.size() * 2);
    }
    std::string folder = here.data();
    std::string rest = path;
    while (rest.rfind("./", 0) == 0)
        rest.erase(0, 2);
    if (rest == ".") rest.clear();
    // The root already ends in a slash, so it is left out there: "a" in "/" gives "/a", not "//a".
    return rest.empty() ? folder : (folder == "/" ? "" : folder) + "/" + rest;
}

std::string besideProgram(const std::string& file) {
    std::vector<char> self(4096);
    // readlink writes no ending zero, so the string is built from the length it returns.
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) return file;
    std::string path(self.data(), static_cast<size_t>(n));
    // Keeps the last slash: "/opt/tools/report" with "data.txt" gives "/opt/tools/data.txt".
    return path.substr(0, path.find_last_of('/') + 1) + file;
}

std::string joinPath(const std::string& folder, const std::string& file) {
    if (folder.empty()) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

// The process id keeps two runs from writing the same part. The part lies in the folder of its
// final name, so the rename in commitPart stays within one directory.
std::string partPathOf(const std::string& path) {
    return path + "." + std::to_string(getpid()) + ".part";
}

// The rename puts the whole new file in place of an old one in a single step, so a reader sees
// either the old or the new. On failure the part is deleted.
bool commitPart(const std::string& part, const std::string& path, std::string& error) {
    if (std::rename(part.c_str(), path.c_str()) == 0) return true;
    // The message is made before unlink, which could change errno.
    error = "cannot write " + path + ": " + reason(errno);
    unlink(part.c_str());
    return false;
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}

bool fileIsThere(const std::string& path) {
    struct stat s = {};
    // lstat looks at the link itself, so a link whose target is gone still counts as there.
    return lstat(path.c_str(), &s) == 0;
}

// Takes names apart from the end: "summary.csv.1234.part" gives the process id 1234 and the name
// "summary.csv", which ours must accept. Returns how many files were removed; a folder that cannot
// be opened gives 0.
int removeLeftoverParts(const std::string& folder, bool (*ours)(const std::string& name)) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const struct dirent* entry = readdir(dir)) {
        const std::string file = entry->d_name;
        if (file.size() < 6 || file.compare(file.size() - 5, 5, ".part") != 0) continue;
        const std::string stem = file.substr(0, file.size() - 5);
        const size_t dot = stem.find_last_of('.');
        if (dot == std::string::npos || dot + 1 >= stem.size()) continue;
        const std::string digits = stem.substr(dot + 1);
        // Nine digits at most, so the largest value, 999999999, fits a 32-bit process id and stol
        // cannot overflow.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const pid_t id = static_cast<pid_t>(std::stol(digits));
        // An id of 0 must not reach kill, which would take it for this process's own group.
        if (id <= 0 || id == getpid() || !ours(stem.substr(0, dot))) continue;
        const std::string path = joinPath(folder, file);
        struct stat s = {};
        if (lstat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) continue;
        // Seconds are compared first and nanoseconds only when they are equal. The kill with
        // signal 0 below sends nothing and only asks whether the process exists: ESRCH alone means
        // it is gone, while EPERM means it runs under another user.
        const bool before =
            s.st_mtim.tv_sec < processStart.tv_sec ||
            (s.st_mtim.tv_sec == processStart.tv_sec && s.st_mtim.tv_nsec < processStart.tv_nsec);
        // A run still going keeps its parts, and so does one written since this run began.
        if (!before || kill(id, 0) == 0 || errno != ESRCH) continue;
        removed += unlink(path.c_str()) == 0;
    }
    closedir(dir);
    return removed;
}

// A part still named here was not handed on, so it is deleted; this cleans up on each early return
// of the callers.
PartFile::~PartFile() {
    if (handle_) close(static_cast<int>(reinterpret_cast<intptr_t>(handle_)) - 1);
    if (!part_.empty()) removeFile(part_);
}

// Takes the error number as an argument because the close and unlink here could change errno. It
// clears both the handle and the part name, so the destructor finds nothing left to do.
bool PartFile::fail(unsigned long code, std::string& error) {
    error = "cannot write " + path_ + ": " + reason(static_cast<int>(code));
    if (handle_) close(static_cast<int>(reinterpret_cast<intptr_t>(handle_)) - 1);
    handle_ = nullptr;
    if (!part_.empty()) removeFile(part_);
    part_.clear();
    return false;
}

bool PartFile::open(const std::string& path, std::string& error) {
    path_ = path;
    part_ = partPathOf(path);
    const int fd = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int code = errno;
        // Cleared so that the destructor does not delete a file this object failed to open.
        part_.clear();
        error = "cannot write " + path_ + ": " + reason(code);
        return false;
    }
    // The descriptor plus one, so that descriptor 0 is no null handle.
    handle_ = reinterpret_cast<void*>(static_cast<intptr_t>(fd) + 1);
    return true;
}

bool PartFile::write(const std::string& text, std::string& error) {
    if (!handle_) {
        error = "cannot write " + path_ + ": it is not open";
        return false;
    }
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(handle_)) - 1;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes no bytes is treated as a full disk, because going on would loop
        // forever. After fail the handle is null, so a further write reports that the file is not
        // open.
        if (n <= 0) return fail(static_cast<unsigned long>(n < 0 ? errno : ENOSPC), error);
        // The system may take only some of the bytes, so the loop goes on with the rest.
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PartFile::finish(std::string& error) {
    // A second call after a good finish succeeds again, since the part still has its name; after a
    // failure the name is empty and this is an error.
    if (!handle_) return !part_.empty() || (error = "cannot write " + path_ + ": it is not open", false);
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(handle_)) - 1;
    // Cleared before the close, so that fail does not close the same descriptor again, which might
    // by then belong to another file.
    handle_ = nullptr;
    // Some file systems report a failed write only on close, so the part counts as complete only
    // after this.
    if (close(fd) != 0) return fail(static_cast<unsigned long>(errno), error);
    return true;
}

void printText(std::FILE* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
}

void prepareStandardOutput() {
    // Each line goes out as it ends, also into a pipe or file. The C library wants this set before
    // other use of the stream.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

bool readFileText(const std::string& path, std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path + ": " + reason(errno);
        return false;
    }
    // Cleared only after the open, so a file that cannot be opened leaves text as it was; a read
    // error later leaves the part read so far.
    text.clear();
    char block[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + reason(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(block, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool isFolder(const std::string& path) {
    struct stat s = {};
    // Follows links, so a link to a folder counts as one, unlike the lstat in fileIsThere.
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// Lists only the folder itself, not those below it, and gives bare names without the folder.
bool listFolderFiles(const std::string& folder, std::vector<std::string>& names, std::string& error) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        error = "cannot list " + folder + ": " + reason(errno);
        return false;
    }
    std::vector<std::string> found;
    while (const struct dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat s = {};
        // Links to plain files are taken too, and an entry that cannot be looked at is passed over
        // without an error.
        if (stat(joinPath(folder, name).c_str(), &s) == 0 && S_ISREG(s.st_mode)) found.push_back(name);
    }
    closedir(dir);
    // readdir gives no fixed order, so the names are sorted for the same result each time. Only
    // this folder's names are sorted; those already in the caller's list keep their places before
    // them.
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
    return true;
}
