// Loading the effect module by path and reaching its three exports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "abi/DefaultProps.h"

namespace hostlib {

typedef int32_t (*RawHostCallback)(void* effect, int32_t code, int32_t a, int32_t b);
typedef void (*DefPropsFn)(char* name, int32_t* code, DefaultProps* props);
typedef void* (*LoadEffectFn)(RawHostCallback callback, int32_t cookie, HWND parent);
typedef int32_t (*UnLoadEffectFn)(void* effect);

class EffectModule {
  public:
    EffectModule() = default;
    ~EffectModule() { close(); }
    EffectModule(const EffectModule&) = delete;
    EffectModule& operator=(const EffectModule&) = delete;

    // `path` in UTF-8. False with a one-line reason when the file is missing, not a module,
    // or lacks an export.
    bool open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const { return handle != nullptr; }

    HMODULE handle = nullptr;
    DefPropsFn defProps = nullptr;
    LoadEffectFn loadEffect = nullptr;
    UnLoadEffectFn unloadEffect = nullptr;
};

// The system's text for an error code, in UTF-8, with `subject` (a file name) where the text
// names its subject as "%1".
std::string lastErrorText(DWORD code, const std::string& subject = "");

} // namespace hostlib
