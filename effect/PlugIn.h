// The phase-scope effect: the one ZREffect the module creates.
#pragma once

#include "host/ZREffect.h"

class PlugIn : public ZREffect {
public:
    PlugIn(HostCallback callback, int32_t cookie, HWND parent);

    void* deletingDestructor(unsigned flags) override;
    int32_t forward2(int32_t a, int32_t b) override;
    int32_t forward3(int32_t a, int32_t b) override;

protected:
    ~PlugIn();
};
