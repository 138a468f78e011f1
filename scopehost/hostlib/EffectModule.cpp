/*
 * Loads a module and resolves the three functions the host calls it through. After open the handle
 * and all three pointers are set, or, on failure, all are null, so a caller can test any one of
 * them. Effects made by the module must be unloaded before close, which drops both the code and
 * the pointer needed to unload them.
 */
#include "scopehost/hostlib/EffectModule.h"

#include "scopehost/hostlib/HostPaths.h"

namespace hostlib {

namespace {
void* exportAddress(HMODULE module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}
} // namespace

std::string lastErrorText(DWORD code, const std::string& subject) {
    std::string out = systemReason(code);
    // Inserts are left as they stand ("Bad EXE format for %1"): the subject goes in their place.
    const std::string insert = subject.empty() ? std::string("the file") : subject;
    // The search resumes behind the inserted text: a subject that itself holds "%1" would
    // otherwise be replaced within itself forever.
    for (size_t at = out.find("%1"); at != std::string::npos; at = out.find("%1", at + insert.size()))
        out.replace(at, 2, insert);
    return out;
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
    // Read before SetErrorMode runs, so that no later call can overwrite the loader's code.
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
        // Names the first missing export in this order, even if several are missing.
        error += !defProps ? "ZRMOKSDefProps" : !loadEffect ? "LoadEffect" : "UnLoadEffect";
        error += " export)";
        // Unloads the library again, so isOpen is false after this failure too.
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
