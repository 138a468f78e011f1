#include "scopehost/hostlib/EffectModule.h"

#include "scopehost/hostlib/HostPaths.h"

namespace hostlib {

namespace {
void* exportAddress(HMODULE module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}
} // namespace

std::string lastErrorText(DWORD code, const std::string& subject) {
    wchar_t text[512] = {0};
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                             text, sizeof(text) / sizeof(text[0]) - 1, nullptr);
    while (n > 0 &&
           (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ' || text[n - 1] == L'.'))
        text[--n] = 0;
    std::string out = n ? narrow(text) : std::string("error");
    // Inserts are left as they stand ("Bad EXE format for %1"): the subject goes in their place.
    for (size_t at = out.find("%1"); at != std::string::npos; at = out.find("%1", at + subject.size()))
        out.replace(at, 2, subject.empty() ? std::string("the file") : subject);
    return out + " (" + std::to_string(code) + ")";
}

bool EffectModule::open(const std::string& path, std::string& error) {
    close();
    const std::wstring wide = systemPath(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "no module file at " + path;
        return false;
    }
    // No error dialogs from the loader: a broken file must come back as an error.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    handle = LoadLibraryW(wide.c_str());
    DWORD code = GetLastError();
    SetErrorMode(oldMode);
    if (!handle) {
        error = "cannot load " + path + ": " + lastErrorText(code, path);
        return false;
    }
    defProps = reinterpret_cast<DefPropsFn>(exportAddress(handle, "ZRMOKSDefProps"));
    loadEffect = reinterpret_cast<LoadEffectFn>(exportAddress(handle, "LoadEffect"));
    unloadEffect = reinterpret_cast<UnLoadEffectFn>(exportAddress(handle, "UnLoadEffect"));
    if (!defProps || !loadEffect || !unloadEffect) {
        error = path + " is not an effect module (missing ";
        error += !defProps ? "ZRMOKSDefProps" : !loadEffect ? "LoadEffect" : "UnLoadEffect";
        error += " export)";
        close();
        return false;
    }
    return true;
}

void EffectModule::close() {
    if (handle) FreeLibrary(handle);
    handle = nullptr;
    defProps = nullptr;
    loadEffect = nullptr;
    unloadEffect = nullptr;
}

} // namespace hostlib
