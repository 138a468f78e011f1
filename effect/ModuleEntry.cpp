// The module's outward interface: DllMain and the three exports (undecorated, see resources/Lumivector.def).
#include <windows.h>

#include <cstring>
#include <new>

#include "abi/DefaultProps.h"
#include "effect/ModuleInstance.h"
#include "effect/PlugIn.h"

HINSTANCE moduleInstance = nullptr;

void copyEffectName(char* field) {
    std::strncpy(field, effectName, effectNameSize);
}

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    moduleInstance = instance;
    return TRUE;
}

void ZRMOKSDefProps(char* name, int32_t* code, DefaultProps* props) {
    copyEffectName(name);
    *code = effectCode;
    if (props) {
        props->inputs = 2;
        props->outputs = 2;
        props->word12 = 7;
        props->word16 = 1;
    }
}

ZREffect* LoadEffect(HostCallback callback, int32_t cookie, HWND parent) {
    void* storage = ::operator new(sizeof(PlugIn), std::nothrow);
    if (!storage) return nullptr;
    // An exception must never cross into the host: a failed construction answers null.
    try {
        return new (storage) PlugIn(callback, cookie, parent);
    } catch (...) {
        ::operator delete(storage);
        return nullptr;
    }
}

int32_t UnLoadEffect(ZREffect* effect) {
    if (effect) effect->deletingDestructor(1);
    return 1;
}

} // extern "C"
