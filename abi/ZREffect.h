// The interface through which the host drives an effect instance. The host calls the
// operations by slot index, so their order, count and calling convention are the contract.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "abi/HostCallback.h"

class ZREffect {
  public:
    ZREffect(HostCallback callback, int32_t cookie, HWND parent);

    // Slot 0, the deleting destructor a host expects: destroys through the most derived
    // class, frees the storage when bit 0 of flags is set, returns the object.
    // Declared as a plain virtual so the table keeps exactly one entry here.
    virtual void* deletingDestructor(unsigned flags);
    virtual void getName(char* text);                                               // 1
    virtual void start();                                                           // 2
    virtual int32_t process(double*** inputs, double*** outputs, int32_t reserved); // 3, audio thread
    virtual void stop();                                                            // 4
    virtual bool getPinName(int32_t index, int32_t word, char* text);               // 5
    virtual int32_t forward129();                                                   // 6
    virtual int32_t forward130();                                                   // 7
    virtual int32_t forward2(int32_t a, int32_t b);                                 // 8
    virtual int32_t forward3(int32_t a, int32_t b);                                 // 9
    virtual void setParameter(int32_t index, void* value, int32_t word);            // 10
    virtual int32_t getParameter(int32_t index, void* value);                       // 11
    virtual int32_t getStreamFormat(int32_t word, int32_t kind, void* record);      // 12
    virtual HWND getWindow();                                                       // 13
    virtual int32_t reserved14(int32_t a);                                          // 14
    virtual int32_t reserved15(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                               int32_t g);                       // 15
    virtual int32_t reserved16(int32_t a, int32_t b);            // 16
    virtual void reserved17();                                   // 17
    virtual void reserved18();                                   // 18
    virtual void setBlockLength1(int32_t value, int32_t kind);   // 19
    virtual void setBlockLength(int32_t value, int32_t kind);    // 20
    virtual void reserved21(int32_t a, int32_t b, int32_t c);    // 21
    virtual int32_t reserved22(int32_t a, int32_t b, int32_t c); // 22
    virtual int32_t reserved23(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                               int32_t h, int32_t i, int32_t j, int32_t k);            // 23
    virtual int32_t stepParameter(int32_t index, int32_t p, int32_t q, double* value); // 24
    virtual void registerProperties();                                                 // 25

    HostCallback hostCallback;
    int32_t hostWords[3]; // the host's; never touched
    uint8_t hostFlag;
    int32_t hostCookie;
    int32_t hostZero[2];
    HWND parentWindow;
    int32_t hostWord40;

  protected:
    ~ZREffect() = default; // destruction goes through slot 0 only

    int32_t callHost(int32_t code, int32_t a, int32_t b);
};

constexpr int effectSlotCount = 26;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(ZREffect, hostCallback) == 4, "host ABI");
static_assert(offsetof(ZREffect, hostWords) == 8, "host ABI");
static_assert(offsetof(ZREffect, hostFlag) == 20, "host ABI");
static_assert(offsetof(ZREffect, hostCookie) == 24, "host ABI");
static_assert(offsetof(ZREffect, hostZero) == 28, "host ABI");
static_assert(offsetof(ZREffect, parentWindow) == 36, "host ABI");
static_assert(offsetof(ZREffect, hostWord40) == 40, "host ABI");
static_assert(sizeof(ZREffect) == 44, "host ABI");
#endif
