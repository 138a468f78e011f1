/*
 * Tests the DSP lock in its three uses: a try that gives up at once, a blocking wait, and a scoped
 * holder. One thread checks the plain states first, then two threads check waiting and mutual
 * exclusion.
 */
#include "effect/dsp/TryLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(DspTryLock, TryLockFailsWhileHeld) {
    TryLock lock;
    EXPECT_TRUE(lock.tryLock());
    // The lock is not recursive: even the owning thread is refused.
    EXPECT_FALSE(lock.tryLock());
    lock.unlock();
    {
        TryLockHolder hold(lock);
        EXPECT_FALSE(lock.tryLock());
    }
    EXPECT_TRUE(lock.tryLock());
    lock.unlock();
}

TEST(DspTryLock, LockWaitsForTheHolder) {
    TryLock lock;
    ASSERT_TRUE(lock.tryLock());
    std::atomic<bool> released{false}, waiterGotIt{false}, releasedFirst{false};
    std::thread waiter([&] {
        lock.lock();
        releasedFirst = released.load();
        waiterGotIt = true;
        lock.unlock();
    });
    std::this_thread::yield();
    // Set before the unlock, so a waiter that enters only after the release must read true.
    released = true;
    lock.unlock();
    waiter.join();
    EXPECT_TRUE(waiterGotIt);
    EXPECT_TRUE(releasedFirst);
}

// Increments under the lock from two threads: none may be lost.
TEST(DspTryLock, ExcludesBetweenThreads) {
    TryLock lock;
    // Not atomic, so only the lock keeps increments from being lost; the total must be 40000.
    long counter = 0;
    constexpr int rounds = 20000;
    auto work = [&] {
        for (int i = 0; i < rounds; ++i) {
            if (i % 2) {
                TryLockHolder hold(lock);
                ++counter;
            } else {
                while (!lock.tryLock())
                    std::this_thread::yield();
                ++counter;
                lock.unlock();
            }
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(counter, 2L * rounds);
}

} // namespace
