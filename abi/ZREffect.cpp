/*
 * Gives the effect interface its base behaviour. Slot 0 destroys the object, the four forward
 * operations send their own code to the host through callHost, and the remaining slots do nothing
 * or return a fixed answer until a derived class overrides them.
 */
#include "abi/ZREffect.h"

#include <new>

// hostWords is left out of the list on purpose of its ownership: it stays uninitialised here and
// must not be read.
ZREffect::ZREffect(HostCallback callback, int32_t cookie, HWND parent)
    : hostCallback(callback), hostFlag(0), hostCookie(cookie), hostZero{0, 0}, parentWindow(parent),
      hostWord40(2) {}

// Runs ZREffect's own destructor, which is not virtual, so a derived class with members to destroy
// has to override this slot.
void* ZREffect::deletingDestructor(unsigned flags) {
    this->~ZREffect();
    // Flags 1 or 3 free the storage, and the pointer returned must then not be dereferenced; flags
    // 0 or 2 leave the storage to the caller.
    if (flags & 1) ::operator delete(this);
    return this;
}

// Without a callback the answer is 0, which a caller cannot tell from a host that answered 0.
int32_t ZREffect::callHost(int32_t code, int32_t a, int32_t b) {
    return hostCallback ? hostCallback(this, code, a, b) : 0;
}

void ZREffect::getName(char*) {}
void ZREffect::start() {}
int32_t ZREffect::process(double***, double***, int32_t) {
    return 1;
}
void ZREffect::stop() {}
bool ZREffect::getPinName(int32_t, int32_t, char*) {
    return false;
}
int32_t ZREffect::forward129() {
    return callHost(hostForward129, 0, 0);
}
int32_t ZREffect::forward130() {
    return callHost(hostForward130, 0, 0);
}
int32_t ZREffect::forward2(int32_t a, int32_t b) {
    return callHost(hostForward2, a, b);
}
int32_t ZREffect::forward3(int32_t a, int32_t b) {
    return callHost(hostForward3, a, b);
}
void ZREffect::setParameter(int32_t, void*, int32_t) {}
int32_t ZREffect::getParameter(int32_t, void*) {
    return 0;
}
int32_t ZREffect::getStreamFormat(int32_t, int32_t, void*) {
    return 0;
}
HWND ZREffect::getWindow() {
    return nullptr;
}
int32_t ZREffect::reserved14(int32_t) {
    return 0;
}
int32_t ZREffect::reserved15(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 1;
}
int32_t ZREffect::reserved16(int32_t, int32_t) {
    return 1;
}
void ZREffect::reserved17() {}
void ZREffect::reserved18() {}
void ZREffect::setBlockLength1(int32_t, int32_t) {}
void ZREffect::setBlockLength(int32_t, int32_t) {}
void ZREffect::reserved21(int32_t, int32_t, int32_t) {}
int32_t ZREffect::reserved22(int32_t, int32_t, int32_t) {
    return 0;
}
int32_t ZREffect::reserved23(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                             int32_t, int32_t) {
    return 0;
}
int32_t ZREffect::stepParameter(int32_t, int32_t, int32_t, double*) {
    return 0;
}
void ZREffect::registerProperties() {}
