#include "effect/PlugIn.h"

#include <new>

PlugIn::PlugIn(HostCallback callback, int32_t cookie, HWND parent) : ZREffect(callback, cookie, parent) {}

PlugIn::~PlugIn() {}

void* PlugIn::deletingDestructor(unsigned flags) {
    this->~PlugIn();
    if (flags & 1) ::operator delete(this);
    return this;
}

// The host's codes 2 and 3 reach it as 129 and 130, through our own table.
int32_t PlugIn::forward2(int32_t, int32_t) { return forward129(); }
int32_t PlugIn::forward3(int32_t, int32_t) { return forward130(); }
