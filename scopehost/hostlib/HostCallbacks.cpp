/*
 * Connects the effect's plain C callback to C++ objects, one per effect. hostCallback looks up the
 * object by effect pointer, and its handle method copies what the call points to, reports it, logs
 * it and gives the answer. loadEffectWith and unloadEffectWith keep the table of routes, which
 * holds bare pointers: a HostCallbacks must outlive the effect routed to it. Two kinds of lock are
 * used, one for the table and one in each object for its log, and neither is held while the
 * effect, `observe` or `answer` runs.
 */
#include "scopehost/hostlib/HostCallbacks.h"

#include <cstring>
#include <map>

#include "abi/HostCallback.h"

namespace hostlib {

namespace {

std::mutex routeMutex;
std::map<void*, HostCallbacks*> routes;
thread_local HostCallbacks* loading = nullptr; // target of callbacks made inside LoadEffect

// An effect not in the table falls back to the object this thread is loading for; outside
// LoadEffect that is null, and hostCallback answers 0.
HostCallbacks* route(void* effect) {
    std::lock_guard<std::mutex> guard(routeMutex);
    auto it = routes.find(effect);
    if (it != routes.end()) return it->second;
    return loading;
}

// Copies a property description and the records it points to (32-bit addresses).
std::vector<uint8_t> copyPropertyRecords(int32_t address) {
    std::vector<uint8_t> out;
    if (!address) return out;
    const uint8_t* info = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address));
    out.assign(info, info + 300);
    // The last 4 of the 300 bytes hold the address of a constraint record, or 0 for none.
    uint32_t constraint;
    std::memcpy(&constraint, info + 296, 4);
    if (!constraint) return out;
    const uint8_t* rec = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(constraint));
    int32_t kind, size;
    std::memcpy(&kind, rec, 4);
    std::memcpy(&size, rec + 4, 4);
    // The record states its own size. Below 8 it could not hold the kind and size just read;
    // outside the range only the 300 bytes are kept.
    if (size < 8 || size > 4096) return out;
    out.insert(out.end(), rec, rec + size);
    if (kind == 2 && size >= 16) { // choice list: entries follow, then each entry's value
        int32_t count;
        uint32_t entries;
        std::memcpy(&count, rec + 8, 4);
        std::memcpy(&entries, rec + 12, 4);
        if (count > 0 && count <= 64 && entries) {
            const uint8_t* e = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(entries));
            // Entries are 288 bytes each, with the address of the value at offset 280. A list of 3
            // with a 16-byte record gives 300 + 16 + 864 + 12 = 1192 bytes in all.
            out.insert(out.end(), e, e + 288 * count);
            for (int i = 0; i < count; ++i) {
                uint32_t valueAddress;
                std::memcpy(&valueAddress, e + 288 * i + 280, 4);
                // A missing value is stored as 0, so the values stay in step with the entries.
                int32_t value = valueAddress
                                    ? *reinterpret_cast<const int32_t*>(static_cast<uintptr_t>(valueAddress))
                                    : 0;
                const uint8_t* v = reinterpret_cast<const uint8_t*>(&value);
                out.insert(out.end(), v, v + 4);
            }
        }
    }
    return out;
}

} // namespace

// Observing and logging come before the answer, so a call is recorded even when `answer` decides
// it. The lock covers only the push, which leaves both functions free to call records() or
// count().
int32_t HostCallbacks::handle(void* effect, int32_t code, int32_t a, int32_t b) {
    CallbackRecord record{effect, code, a, b, {}};
    if (code == registerProperty) record.payload = copyPropertyRecords(b);
    if (observe) observe(record);
    if (keepLog) {
        std::lock_guard<std::mutex> guard(mutex);
        log.push_back(record);
    }
    if (answer) return answer(effect, code, a, b);
    if (code == queryBlockLength) return a == 0 ? blockLength : blockLength1;
    if (code == querySampleFormat) return sampleFormat;
    return defaultAnswer;
}

// Returns a copy, so the caller can go through it while other threads add records.
std::vector<CallbackRecord> HostCallbacks::records() const {
    std::lock_guard<std::mutex> guard(mutex);
    return log;
}

std::vector<CallbackRecord> HostCallbacks::recordsWithCode(int32_t code) const {
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<CallbackRecord> out;
    for (const auto& r : log)
        if (r.code == code) out.push_back(r);
    return out;
}

size_t HostCallbacks::count(int32_t code) const {
    std::lock_guard<std::mutex> guard(mutex);
    size_t n = 0;
    for (const auto& r : log)
        n += r.code == code;
    return n;
}

void HostCallbacks::clear() {
    std::lock_guard<std::mutex> guard(mutex);
    log.clear();
}

int32_t hostCallback(void* effect, int32_t code, int32_t a, int32_t b) {
    HostCallbacks* target = route(effect);
    return target ? target->handle(effect, code, a, b) : 0;
}

void* loadEffectWith(EffectModule& module, HostCallbacks& callbacks, int32_t cookie, HWND parent) {
    if (!module.loadEffect) return nullptr;
    // Saved and put back rather than cleared, so a load started from inside another load's
    // callback leaves the outer target in place.
    HostCallbacks* previous = loading;
    loading = &callbacks;
    void* effect = module.loadEffect(&hostCallback, cookie, parent);
    loading = previous;
    if (effect) {
        // From here on callbacks find their object from any thread, not just the one that loaded
        // the effect.
        std::lock_guard<std::mutex> guard(routeMutex);
        routes[effect] = &callbacks;
    }
    return effect;
}

int32_t unloadEffectWith(EffectModule& module, void* effect) {
    // The route stays until UnLoadEffect returns, so callbacks made during it still arrive. The
    // lock must come after the call: those callbacks take routeMutex in route, and holding it here
    // would deadlock.
    int32_t result = module.unloadEffect ? module.unloadEffect(effect) : 0;
    std::lock_guard<std::mutex> guard(routeMutex);
    routes.erase(effect);
    return result;
}

} // namespace hostlib
