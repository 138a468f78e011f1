// The host's side of the callback: answers the effect's queries and records every call.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "scopehost/hostlib/EffectModule.h"

namespace hostlib {

struct CallbackRecord {
    void* effect;
    int32_t code;
    int32_t a;
    int32_t b;
    std::vector<uint8_t> payload; // code 27: copies of the records, which live only for the call
};

// One per effect instance. Any thread may call back; records are guarded.
class HostCallbacks {
  public:
    int32_t blockLength = 512;  // answer to code 11 with a = 0
    int32_t blockLength1 = 512; // answer to code 11 with a = 1
    int32_t sampleFormat = 1;   // answer to code 17; 2 means 32-bit samples
    int32_t defaultAnswer = 0;  // every other code
    bool keepLog = true;        // false: records() stays empty, for runs of any length
    // Optional: decides the answer instead of the fields above (called without the lock held).
    std::function<int32_t(void* effect, int32_t code, int32_t a, int32_t b)> answer;
    // Optional: observes every call as it happens (for example to check the display bracket).
    std::function<void(const CallbackRecord&)> observe;

    std::vector<CallbackRecord> records() const;
    std::vector<CallbackRecord> recordsWithCode(int32_t code) const;
    size_t count(int32_t code) const;
    void clear();

    int32_t handle(void* effect, int32_t code, int32_t a, int32_t b);

  private:
    mutable std::mutex mutex;
    std::vector<CallbackRecord> log;
};

// Creates an instance with LoadEffect and routes its callbacks to `callbacks`, also those
// made while LoadEffect is still running (the effect pointer is new to the host then).
void* loadEffectWith(EffectModule& module, HostCallbacks& callbacks, int32_t cookie, HWND parent);
// UnLoadEffect, then forgets the routing. Returns UnLoadEffect's answer.
int32_t unloadEffectWith(EffectModule& module, void* effect);

// The callback passed to LoadEffect (C calling convention).
int32_t hostCallback(void* effect, int32_t code, int32_t a, int32_t b);

} // namespace hostlib
