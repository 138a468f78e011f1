// Shared set-up of the Wine tests: the real module, loaded by path as a host does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scopehost/hostlib/EffectModule.h"
#include "scopehost/hostlib/HostCallbacks.h"
#include "scopehost/hostlib/SlotCall.h"

// Lumivector.dll beside the test executable.
std::string modulePathForTests();

class ModuleTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // LoadEffect with `callbacks`; the instance is unloaded in TearDown if still alive.
    void* load(hostlib::HostCallbacks& cb, int32_t cookie = 7, HWND parent = nullptr);
    void unload(void* effect);

    hostlib::EffectModule module;
    std::vector<void*> alive;
};
