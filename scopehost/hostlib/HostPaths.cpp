#include "scopehost/hostlib/HostPaths.h"

#include <windows.h>

#include <vector>

#include "scopehost/hostlib/EffectModule.h"

bool makeFolders(const std::string& folder, std::string& error) {
    if (folder.empty()) return true;
    // Each prefix that ends before a separator, then the whole path.
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '\\' && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        if (part.size() == 2 && part[1] == ':') continue; // a drive
        const std::wstring wide = widen(part);
        DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                error = part + " is a file, not a folder";
                return false;
            }
            continue;
        }
        if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            error = "cannot create the folder " + part + ": " + hostlib::lastErrorText(GetLastError());
            return false;
        }
    }
    return true;
}

std::string fullPath(const std::string& path) {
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
    typedef char*(__cdecl * UnixNameFn)(const wchar_t*);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    UnixNameFn unixName = kernel ? reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
                                       GetProcAddress(kernel, "wine_get_unix_file_name")))
                                 : nullptr;
    if (!unixName) return narrow(full);
    char* name = unixName(full.c_str());
    if (!name) return narrow(full);
    const std::string out = name;
    HeapFree(GetProcessHeap(), 0, name);
    return out;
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
