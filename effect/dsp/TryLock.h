#pragma once

#include <atomic>
#include <thread>

// A lock the audio thread can only try: it never waits, allocates or calls the OS. Control
// threads wait for it with lock(), yielding while the audio thread holds it.
struct TryLock {
    std::atomic<bool> locked{false};

    bool tryLock() noexcept {
        return !locked.load(std::memory_order_relaxed) && !locked.exchange(true, std::memory_order_acquire);
    }
    // Control threads only.
    void lock() noexcept {
        while (!tryLock())
            std::this_thread::yield();
    }
    void unlock() noexcept { locked.store(false, std::memory_order_release); }
};

static_assert(std::atomic<bool>::is_always_lock_free, "the audio thread must not fall back to a mutex");

// Holds a TryLock with lock() for one scope. Control threads only.
struct TryLockHolder {
    explicit TryLockHolder(TryLock& held) noexcept : held(held) { held.lock(); }
    ~TryLockHolder() { held.unlock(); }
    TryLockHolder(const TryLockHolder&) = delete;
    TryLockHolder& operator=(const TryLockHolder&) = delete;

    TryLock& held;
};
