/*
 * Opens the module for each test and closes it afterwards, with alive listing the loaded effects
 * that TearDown still has to unload.
 */
#include "tests/wine/common/ModuleFixture.h"

#include <algorithm>

#include "scopehost/hostlib/HostPaths.h"

std::string modulePathForTests() {
    return besideProgram("Lumivector.dll");
}

void ModuleTest::SetUp() {
    std::string error;
    ASSERT_TRUE(module.open(modulePathForTests(), error)) << error;
}

void ModuleTest::TearDown() {
    // Effects are unloaded while the module is still open.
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
    // Taken off the list so that TearDown does not unload it again.
    alive.erase(std::remove(alive.begin(), alive.end(), effect), alive.end());
    hostlib::unloadEffectWith(module, effect);
}
