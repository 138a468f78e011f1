/*
 * Creates folder chains and turns paths into the forms that users and wide-character calls need.
 * fullPath() makes a path absolute, then passes it through widen() to ask Wine for the Unix name,
 * and keeps the Windows form if there is none. Only makeFolders() reports errors; the two
 * converters fall back to a plainer result.
 */
#include "tools/hostlib/HostPaths.h"

#include <windows.h>

#include "tools/hostlib/EffectModule.h"

bool makeFolders(const std::string& folder, std::string& error) {
    if (folder.empty()) return true;
    // Each prefix that ends before a separator, then the whole path.
    for (size_t i = 1; i <= folder.size(); ++i) {
        // For "out\a/b" the parts are "out", "out\a" and "out\a/b". Starting at 1 keeps a leading
        // separator from giving an empty part.
        if (i < folder.size() && folder[i] != '\\' && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        if (part.size() == 2 && part[1] == ':') continue; // a drive
        DWORD attributes = GetFileAttributesA(part.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                error = part + " is a file, not a folder";
                return false;
            }
            continue;
        }
        // Another process may create the folder after the check above, so "already exists" counts
        // as success.
        if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            error = "cannot create the folder " + part + ": " + hostlib::lastErrorText(GetLastError());
            return false;
        }
    }
    return true;
}

std::string fullPath(const std::string& path) {
    char buffer[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    // The call returns 0 on failure and the needed size when the buffer is too small; both keep
    // the path as given.
    const std::string full = n > 0 && n < sizeof buffer ? std::string(buffer, n) : path;
    // Under Wine the user knows the file by its Unix name; Windows has no such export.
    typedef char*(__cdecl * UnixNameFn)(const wchar_t*);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    UnixNameFn unixName = kernel ? reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
                                       GetProcAddress(kernel, "wine_get_unix_file_name")))
                                 : nullptr;
    if (!unixName) return full;
    char* name = unixName(widen(full).c_str());
    if (!name) return full;
    const std::string out = name;
    // Wine allocates the name on the process heap, so it is copied and then released there.
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

std::wstring widen(const std::string& text) {
    // Length -1 makes the count include the terminator: "abc" gives 4, and the resize below leaves
    // 3.
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], n);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}
