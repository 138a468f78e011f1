#include "scopehost/hostlib/HostPaths.h"

#include <windows.h>

#include <vector>

namespace {

typedef char*(__cdecl* UnixNameFn)(const wchar_t*);
typedef wchar_t*(__cdecl* DosNameFn)(const char*);
typedef LONG(__cdecl* SpawnFn)(char* const argv[], int wait);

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

// A Unix name as the folder it starts from (the root, or the current folder for a relative
// name) in Windows' long form, and its parts after that: "." dropped, ".." going up, as the
// shell's own names do.
struct UnixName {
    std::wstring base; // "\\?\Z:" or "\\?\C:\users\me", no trailing separator
    std::vector<std::string> parts;
};

std::wstring currentFolder() {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> buffer(n + 1);
    const DWORD got = GetCurrentDirectoryW(n + 1, buffer.data());
    std::wstring folder(buffer.data(), got);
    while (folder.size() > 2 && folder[folder.size() - 1] == L'\\')
        folder.erase(folder.size() - 1);
    return folder.compare(0, 4, L"\\\\?\\") == 0 ? folder : L"\\\\?\\" + folder;
}

std::wstring unixRoot();

UnixName unixName(const std::string& typed) {
    UnixName name;
    const bool absolute = !typed.empty() && typed[0] == '/';
    name.base = absolute ? unixRoot() : currentFolder();
    size_t from = 0;
    while (from <= typed.size()) {
        size_t to = typed.find('/', from);
        if (to == std::string::npos) to = typed.size();
        const std::string part = typed.substr(from, to - from);
        if (part == "..") {
            if (!name.parts.empty()) {
                name.parts.pop_back();
            } else {
                const size_t cut = name.base.find_last_of(L'\\');
                if (cut != std::wstring::npos && cut > 6) name.base.erase(cut); // never above a drive
            }
        } else if (!part.empty() && part != ".") {
            name.parts.push_back(part);
        }
        from = to + 1;
    }
    return name;
}

// Its Unix spelling, for the user and for the Unix side.
std::string unixSpelling(const UnixName& name) {
    std::string out = unixNameOf(name.base);
    while (!out.empty() && out[out.size() - 1] == '/')
        out.erase(out.size() - 1);
    for (const std::string& part : name.parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

// The long form of the Unix root's drive, "\\?\Z:".
std::wstring unixRoot() {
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

// Characters no Windows name can hold; a name with one is reached by its short name.
bool windowsCanName(const std::wstring& part) {
    for (wchar_t c : part)
        if (c < 32 || std::wstring(L"\\/:*?\"<>|").find(c) != std::wstring::npos) return false;
    return !part.empty();
}

std::wstring partInFolder(const std::wstring& folder, const std::string& part) {
    const std::wstring wide = widen(part);
    if (windowsCanName(wide)) return wide;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    std::wstring name = wide;
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (wide == found.cFileName) {
                name = found.cAlternateFileName[0] ? found.cAlternateFileName : found.cFileName;
                break;
            }
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    return name;
}

std::wstring systemPathOf(const UnixName& name) {
    std::wstring out = name.base;
    for (const std::string& part : name.parts)
        out += L"\\" + partInFolder(out, part);
    return name.parts.empty() ? out + L"\\" : out;
}

// A folder whose name Windows cannot give is made on the Unix side, as the shell would.
bool makeUnixFolder(const std::string& unixName, DWORD& code) {
    SpawnFn spawn = wineFunction<SpawnFn>(L"ntdll.dll", "__wine_unix_spawnvp");
    if (!spawn) {
        code = ERROR_INVALID_NAME;
        return false;
    }
    std::vector<char> name(unixName.begin(), unixName.end());
    name.push_back(0);
    char mkdir[] = "/bin/mkdir", dashes[] = "--";
    char* argv[] = {mkdir, dashes, name.data(), nullptr};
    if (spawn(argv, 1) == 0) return true;
    code = ERROR_CANNOT_MAKE;
    return false;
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
                error = part + " is a file, not a folder";
                return false;
            }
            continue;
        }
        DWORD code = 0;
        bool made = false;
        if (unix) {
            const UnixName name = unixName(part);
            made = name.parts.empty() || windowsCanName(widen(name.parts.back()))
                       ? CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS
                       : makeUnixFolder(unixSpelling(name), code);
            if (!made && !code) code = GetLastError();
        } else {
            made = CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
            if (!made) code = GetLastError();
        }
        if (!made) {
            error = "cannot create the folder " + part + ": " + systemReason(code);
            return false;
        }
    }
    return true;
}

std::string joinPath(const std::string& folder, const std::string& file) {
    if (isUnixName(folder))
        return folder.empty() || folder[folder.size() - 1] == '/' ? folder + file : folder + "/" + file;
    const char last = folder.empty() ? '\\' : folder[folder.size() - 1];
    return folder + (last == '\\' || last == '/' ? "" : "\\") + file;
}

std::string fullPath(const std::string& path) {
    if (isUnixName(path)) return unixSpelling(unixName(path));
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
    return unixName.empty() ? narrow(full) : unixName;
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
