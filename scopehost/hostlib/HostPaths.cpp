#include "scopehost/hostlib/HostPaths.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

typedef char*(__cdecl* UnixNameFn)(const wchar_t*);

template <class Fn> Fn wineFunction(const wchar_t* module, const char* name) {
    HMODULE m = GetModuleHandleW(module);
    return m ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

UnixNameFn unixNameFunction() {
    static const UnixNameFn f = wineFunction<UnixNameFn>(L"kernel32.dll", "wine_get_unix_file_name");
    return f;
}

// A Windows name is one that starts with a drive or "\\"; under Wine anything else is Unix.
bool isUnixName(const std::string& p) {
    if (!unixNameFunction()) return false;
    const bool drive = p.size() >= 2 && p[1] == ':' && ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z');
    const bool unc = p.size() >= 2 && p[0] == '\\' && p[1] == '\\';
    return !drive && !unc;
}

std::string unixNameOf(const std::wstring& windowsName) {
    UnixNameFn f = unixNameFunction();
    char* name = f ? f(windowsName.c_str()) : nullptr;
    if (!name) return std::string();
    const std::string out = name;
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

// A Unix name as the absolute path it stands for, in its parts: from the root, or from the
// current folder for a relative name; "." dropped, ".." going up (never above the root), as the
// shell's own names do.
struct UnixName {
    std::vector<std::string> parts;
};

void appendParts(UnixName& name, const std::string& typed) {
    size_t from = 0;
    while (from <= typed.size()) {
        size_t to = typed.find('/', from);
        if (to == std::string::npos) to = typed.size();
        const std::string part = typed.substr(from, to - from);
        if (part == "..") {
            if (!name.parts.empty()) name.parts.pop_back();
        } else if (!part.empty() && part != ".") {
            name.parts.push_back(part);
        }
        from = to + 1;
    }
}

// The current folder's Unix name, "/" where Wine cannot tell.
std::string currentUnixFolder() {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> buffer(n + 1);
    const DWORD got = GetCurrentDirectoryW(n + 1, buffer.data());
    std::wstring folder(buffer.data(), got);
    if (folder.empty() || folder[folder.size() - 1] != L'\\') folder += L'\\';
    const std::string name = unixNameOf(folder);
    return name.empty() ? "/" : name;
}

UnixName unixName(const std::string& typed) {
    UnixName name;
    if (typed.empty() || typed[0] != '/') appendParts(name, currentUnixFolder());
    appendParts(name, typed);
    return name;
}

// Its Unix spelling, for the user and for the Unix side.
std::string unixSpelling(const UnixName& name) {
    std::string out;
    for (const std::string& part : name.parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

// Wine's own way to a Unix name: "\\?\unix\" and the parts, which may hold any character but
// "/" and "\\" (a newline, "*", ":", a trailing dot, "aux"), none of them checked as Windows'
// names would be.
// The long form of the Unix root's drive, "\\\\?\\Z:".
std::wstring unixRoot() {
    typedef wchar_t*(__cdecl * DosNameFn)(const char*);
    static std::wstring root;
    if (root.empty()) {
        DosNameFn f = wineFunction<DosNameFn>(L"kernel32.dll", "wine_get_dos_file_name");
        wchar_t* dos = f ? f("/") : nullptr;
        std::wstring name = dos ? std::wstring(dos) : std::wstring(L"Z:\\");
        if (dos) HeapFree(GetProcessHeap(), 0, dos);
        while (!name.empty() && name[name.size() - 1] == L'\\')
            name.erase(name.size() - 1);
        root = name.compare(0, 4, L"\\\\?\\") == 0 ? name : L"\\\\?\\" + name;
    }
    return root;
}

// Characters no Windows name can hold.
bool windowsCanName(const std::wstring& part) {
    for (wchar_t c : part)
        if (c < 32 || std::wstring(L"\\/:*?\"<>|").find(c) != std::wstring::npos) return false;
    return !part.empty();
}

// The short name Wine gives `part` in `folder`; "" where it gives none without a backslash.
std::wstring shortNameIn(const std::wstring& folder, const std::wstring& part) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    std::wstring name;
    if (h == INVALID_HANDLE_VALUE) return name;
    do {
        if (part == found.cFileName) {
            if (found.cAlternateFileName[0] && !wcschr(found.cAlternateFileName, L'\\'))
                name = found.cAlternateFileName;
            break;
        }
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return name;
}

bool holdsBackslash(const UnixName& name) {
    for (const std::string& part : name.parts)
        if (part.find('\\') != std::string::npos) return true;
    return false;
}

// The name through the drive of the Unix root, each part Windows cannot name by its short name;
// `unreached` gets the first part that has none.
std::wstring drivePathOf(const UnixName& name, std::string* unreached) {
    std::wstring out = unixRoot();
    for (const std::string& part : name.parts) {
        const std::wstring wide = widen(part);
        std::wstring alias = windowsCanName(wide) ? wide : shortNameIn(out, wide);
        if (alias.empty()) {
            if (unreached && unreached->empty()) *unreached = part;
            alias = wide;
        }
        out += L"\\" + alias;
    }
    return name.parts.empty() ? out + L"\\" : out;
}

// Wine's own form of a Unix name, "\\\\?\\unix\\" and the parts, takes any character but the
// backslash, which it reads as a separator whatever the form: a name with one goes through
// the drive, where a part Windows cannot name is reached by its short name ("trail\\" has
// TRAI~HN4; "mid\\dle" has none without a backslash).
std::wstring systemPathOf(const UnixName& name) {
    if (holdsBackslash(name)) return drivePathOf(name, nullptr);
    std::wstring out = L"\\\\?\\unix";
    for (const std::string& part : name.parts)
        out += L"\\" + widen(part);
    return name.parts.empty() ? out + L"\\" : out;
}

// The first part that Wine cannot reach, "" for none.
std::string unreachablePart(const UnixName& name) {
    std::string unreached;
    if (holdsBackslash(name)) drivePathOf(name, &unreached);
    return unreached;
}

std::string backslashReason(const std::string& part) {
    if (part.find('\\') == std::string::npos)
        return "the name '" + shownName(part) +
               "' holds a character no Windows name holds and has no short name, and a backslash "
               "elsewhere in the path keeps Wine's own form of a Unix name from reaching it";
    return "the name '" + shownName(part) +
           "' holds a backslash (\\), which Wine passes only where it gives the name a short form "
           "without one: rename it";
}

typedef LONG(__cdecl* SpawnFn)(char* const argv[], int wait);

// A folder whose name Windows cannot give is made (or removed) on the Unix side, as the shell
// would.
bool runUnix(const char* program, const std::string& unixName) {
    SpawnFn spawn = wineFunction<SpawnFn>(L"ntdll.dll", "__wine_unix_spawnvp");
    if (!spawn) return false;
    std::vector<char> name(unixName.begin(), unixName.end());
    name.push_back(0);
    std::vector<char> path(program, program + std::strlen(program) + 1);
    char dashes[] = "--";
    char* argv[] = {path.data(), dashes, name.data(), nullptr};
    return spawn(argv, 1) == 0;
}

// The longest name and path the Unix side holds (NAME_MAX and PATH_MAX, in bytes), and
// Windows' (in UTF-16 units).
const size_t unixNameBytes = 255, unixPathBytes = 4095;
const size_t windowsNameUnits = 255, windowsPathUnits = 32767;

std::string cutForShowing(const std::string& name) {
    size_t cut = name.size() > 40 ? 40 : name.size();
    while (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        ++cut; // never inside a character
    return cut < name.size() ? name.substr(0, cut) + "..." : name;
}

bool isSeparator(const std::string& path, size_t i, bool unix) {
    return path[i] == '/' || (!unix && path[i] == '\\');
}

} // namespace

std::wstring systemPath(const std::string& path) {
    return isUnixName(path) ? systemPathOf(unixName(path)) : widen(path);
}

std::string systemReason(unsigned long code) {
    wchar_t text[512] = {0};
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                             text, sizeof(text) / sizeof(text[0]) - 1, nullptr);
    while (n > 0 &&
           (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ' || text[n - 1] == L'.'))
        text[--n] = 0;
    return (n ? narrow(text) : std::string("error")) + " (" + std::to_string(code) + ")";
}

bool makeFolders(const std::string& folder, std::string& error) {
    if (folder.empty()) return true;
    const std::string problem = nameProblem(folder);
    if (!problem.empty()) {
        error = "cannot create the folder " + shownName(folder) + ": " + problem;
        return false;
    }
    const bool unix = isUnixName(folder);
    // Each prefix that ends before a separator, then the whole path.
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && !isSeparator(folder, i, unix)) continue;
        const std::string part = folder.substr(0, i);
        if (!unix && part.size() == 2 && part[1] == ':') continue; // a drive
        const std::wstring wide = systemPath(part);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                error = shownName(part) + " is a file, not a folder";
                return false;
            }
            continue;
        }
        if (unix && part.find('\\') != std::string::npos) {
            const UnixName name = unixName(part);
            UnixName parent = name;
            if (!parent.parts.empty()) parent.parts.pop_back();
            const std::string before = unreachablePart(parent);
            if (!before.empty()) {
                error = "cannot create the folder " + shownName(part) + ": " + backslashReason(before);
                return false;
            }
            if (!runUnix("/bin/mkdir", unixSpelling(name))) {
                error = "cannot create the folder " + shownName(part);
                return false;
            }
            const std::string made = unreachablePart(name);
            if (!made.empty()) {
                runUnix("/bin/rmdir", unixSpelling(name));
                error = "cannot create the folder " + shownName(part) + ": " + backslashReason(made);
                return false;
            }
            continue;
        }
        if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            error = "cannot create the folder " + shownName(part) + ": " + pathFailure(part, GetLastError());
            return false;
        }
    }
    return true;
}

std::string nameProblem(const std::string& path) {
    const bool unix = isUnixName(path);
    const size_t nameLimit = unix ? unixNameBytes : windowsNameUnits;
    const size_t pathLimit = unix ? unixPathBytes : windowsPathUnits;
    const std::string full = unix ? unixSpelling(unixName(path)) : path;
    const size_t pathSize = unix ? full.size() : widen(full).size();
    size_t from = 0;
    while (from <= full.size()) {
        size_t to = full.find_first_of(unix ? "/" : "\\/", from);
        if (to == std::string::npos) to = full.size();
        const std::string part = full.substr(from, to - from);
        const size_t size = unix ? part.size() : widen(part).size();
        if (size > nameLimit)
            return "name too long: '" + shownName(cutForShowing(part)) + "' is " + std::to_string(size) +
                   (unix ? " bytes" : " characters") + ", a name holds at most " + std::to_string(nameLimit);
        from = to + 1;
    }
    if (pathSize > pathLimit)
        return "name too long: the whole path is " + std::to_string(pathSize) +
               (unix ? " bytes" : " characters") + ", at most " + std::to_string(pathLimit);
    return std::string();
}

std::string pathFailure(const std::string& path, unsigned long code) {
    const std::string problem = nameProblem(path);
    if (!problem.empty()) return problem;
    if (isUnixName(path) && path.find('\\') != std::string::npos) {
        const std::string part = unreachablePart(unixName(path));
        if (!part.empty()) return backslashReason(part);
    }
    return systemReason(code);
}

std::string shownName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 32 || u == 127) {
            static const char hex[] = "0123456789abcdef";
            out += std::string("\\x") + hex[u >> 4] + hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string joinPath(const std::string& folder, const std::string& file) {
    if (isUnixName(folder))
        return folder.empty() || folder[folder.size() - 1] == '/' ? folder + file : folder + "/" + file;
    const char last = folder.empty() ? '\\' : folder[folder.size() - 1];
    return folder + (last == '\\' || last == '/' ? "" : "\\") + file;
}

std::string fullPath(const std::string& path) {
    if (isUnixName(path)) return shownName(unixSpelling(unixName(path)));
    const std::wstring wide = widen(path);
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full;
    if (needed > 0) {
        std::vector<wchar_t> buffer(needed + 1);
        const DWORD n = GetFullPathNameW(wide.c_str(), needed + 1, buffer.data(), nullptr);
        if (n > 0 && n <= needed) full.assign(buffer.data(), n);
    }
    if (full.empty()) return path;
    // Under Wine the user knows the file by its Unix name (UTF-8); Windows has no such export.
    const std::string unixName = unixNameOf(full);
    return shownName(unixName.empty() ? narrow(full) : unixName);
}

std::string besideProgram(const std::string& file) {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return file;
        if (n < path.size()) {
            std::wstring dir(path.data(), n);
            const size_t slash = dir.find_last_of(L"\\/");
            dir = slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash + 1);
            return narrow(dir) + file;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring widen(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

std::string narrow(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}
