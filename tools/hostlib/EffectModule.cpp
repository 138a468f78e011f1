/*
 * Loads a library as an effect module: open() checks the path, loads the file and looks up three
 * exports, and close() frees the library and clears the pointers. The handle and the three
 * function pointers are either all set or all null, so a failed open() leaves the object closed.
 * Failures come back as text, with system codes worded by lastErrorText().
 */
#include "tools/hostlib/EffectModule.h"

namespace hostlib {

namespace {
void* exportAddress(HMODULE module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}
} // namespace

std::string lastErrorText(DWORD code) {
    char text[512] = {0};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                             text, sizeof(text) - 1, nullptr);
    // System messages usually end in a full stop and a line break. With these cut, code 5 reads
    // "Access is denied (5)" on one line.
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ' || text[n - 1] == '.'))
        text[--n] = 0;
    std::string out = n ? std::string(text) : std::string("error");
    return out + " (" + std::to_string(code) + ")";
}

bool EffectModule::open(const std::string& path, std::string& error) {
    // The previous module goes first, even if the new path then turns out to be bad.
    close();
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "no module file at " + path;
        return false;
    }
    // No error dialogs from the loader: a broken file must come back as an error.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    handle = LoadLibraryA(path.c_str());
    // Read at once, since restoring the error mode could overwrite the code.
    DWORD code = GetLastError();
    SetErrorMode(oldMode);
    if (!handle) {
        error = "cannot load " + path + ": " + lastErrorText(code);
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
    // The function pointers lead into the library, so they are cleared along with it.
    if (handle) FreeLibrary(handle);
    handle = nullptr;
    defProps = nullptr;
    loadEffect = nullptr;
    unloadEffect = nullptr;
}

} // namespace hostlib
