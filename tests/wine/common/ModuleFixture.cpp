#include "tests/wine/common/ModuleFixture.h"

#include <algorithm>

std::string modulePathForTests() {
    char path[MAX_PATH] = {0};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    size_t slash = dir.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : dir.substr(0, slash + 1)) + "Lumivector.dll";
}

void ModuleTest::SetUp() {
    std::string error;
    ASSERT_TRUE(module.open(modulePathForTests(), error)) << error;
}

void ModuleTest::TearDown() {
    for (void* e : alive)
        hostlib::unloadEffectWith(module, e);
    alive.clear();
    module.close();
}

void* ModuleTest::load(hostlib::HostCallbacks& cb, int32_t cookie, HWND parent) {
    void* e = hostlib::loadEffectWith(module, cb, cookie, parent);
    if (e) alive.push_back(e);
    return e;
}

void ModuleTest::unload(void* effect) {
    alive.erase(std::remove(alive.begin(), alive.end(), effect), alive.end());
    hostlib::unloadEffectWith(module, effect);
}
