#include "effect/dsp/TryLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Long enough for a waiter that does not wait to be seen returning; a correct lock never makes a
// test wait this long for anything but the holder.
constexpr auto holdTime = std::chrono::milliseconds(30);

// A lock that is never released would leave the threaded tests' waiters spinning for ever: each
// test first checks, on its own thread, that a release lets the lock be taken again.
class DspTryLock : public ::testing::Test {
  protected:
    void SetUp() override {
        TryLock probe;
        ASSERT_TRUE(probe.tryLock());
        probe.unlock();
        ASSERT_TRUE(probe.tryLock()) << "unlock() did not release the lock";
        probe.unlock();
    }
};

TEST_F(DspTryLock, TryLockFailsWhileHeldAndSucceedsOnceReleased) {
    TryLock lock;
    EXPECT_TRUE(lock.tryLock());
    EXPECT_FALSE(lock.tryLock());
    lock.unlock();
    ASSERT_TRUE(lock.tryLock()); // released by unlock
    lock.unlock();
    {
        TryLockHolder hold(lock);
        EXPECT_FALSE(lock.tryLock());
    }
    EXPECT_TRUE(lock.tryLock()); // released by the holder's scope
    lock.unlock();
}

// A control thread in lock() must not get the lock while the audio thread holds it, and must get
// it, with the holder's writes, once it is released. Each waiter first says it is about to wait;
// the holder then keeps the lock for holdTime, which a waiter that does not wait cannot sit out.
TEST_F(DspTryLock, LockWaitsForTheHolderAndSeesItsWrites) {
    for (const bool scoped : {false, true}) {
        TryLock lock;
        ASSERT_TRUE(lock.tryLock());
        int picture = 0; // written by the holder only while it holds the lock
        std::atomic<bool> waiting{false}, acquired{false};
        int seen = -1;
        std::thread waiter([&] {
            waiting = true;
            if (scoped) {
                TryLockHolder hold(lock);
                acquired = true;
                seen = picture;
            } else {
                lock.lock();
                acquired = true;
                seen = picture;
                lock.unlock();
            }
        });
        while (!waiting.load())
            std::this_thread::yield();
        std::this_thread::sleep_for(holdTime);
        const bool acquiredWhileHeld = acquired.load();
        picture = 42;
        lock.unlock();
        waiter.join();
        EXPECT_FALSE(acquiredWhileHeld) << (scoped ? "TryLockHolder" : "lock()") << " did not wait";
        EXPECT_TRUE(acquired.load());
        EXPECT_EQ(42, seen) << (scoped ? "TryLockHolder" : "lock()") << " came in before the release";
        EXPECT_TRUE(lock.tryLock()); // the waiter released it again
        lock.unlock();
    }
}

// Threads taking the lock in all three ways (lock(), the holder, a tryLock loop like the audio
// thread's) change a non-atomic record in several steps: none may see another inside, lose an
// increment or leave the record half written. Under ThreadSanitizer an overlap is also a race.
TEST_F(DspTryLock, ExcludesBetweenThreadsWhicheverWayTheyTakeIt) {
    TryLock lock;
    struct Record {
        long count = 0;
        long copy = 0; // always equal to count outside the lock
    } record;
    std::atomic<int> inside{0}, overlaps{0}, torn{0};
    constexpr int threads = 4, rounds = 20000;
    auto critical = [&] {
        if (inside.fetch_add(1) != 0) ++overlaps;
        if (record.copy != record.count) ++torn;
        const long next = record.count + 1;
        record.count = next;
        for (int spin = 0; spin < 20; ++spin) // widen the window a broken lock leaves open
            std::atomic_signal_fence(std::memory_order_seq_cst);
        record.copy = next;
        inside.fetch_sub(1);
    };
    auto work = [&](int way) {
        for (int i = 0; i < rounds; ++i) {
            switch ((i + way) % 3) {
            case 0:
                lock.lock();
                critical();
                lock.unlock();
                break;
            case 1: {
                TryLockHolder hold(lock);
                critical();
                break;
            }
            default:
                while (!lock.tryLock())
                    std::this_thread::yield();
                critical();
                lock.unlock();
                break;
            }
        }
    };
    std::vector<std::thread> others;
    for (int t = 1; t < threads; ++t)
        others.emplace_back(work, t);
    work(0);
    for (std::thread& t : others)
        t.join();
    EXPECT_EQ(0, overlaps.load());
    EXPECT_EQ(0, torn.load());
    EXPECT_EQ(static_cast<long>(threads) * rounds, record.count);
    EXPECT_TRUE(lock.tryLock()); // nobody kept it
    lock.unlock();
}

// The audio thread's side: while a control thread holds the lock, every tryLock fails at once
// (it never waits), and the first one after the release succeeds.
TEST_F(DspTryLock, AudioThreadNeverGetsTheLockWhileAControlThreadHoldsIt) {
    TryLock lock;
    std::atomic<bool> held{false}, release{false}, released{false};
    std::thread control([&] {
        TryLockHolder hold(lock);
        held = true;
        while (!release.load())
            std::this_thread::yield();
        released = true; // set before the holder's scope ends, so a later tryLock may still fail
    });
    while (!held.load())
        std::this_thread::yield();
    int gotWhileHeld = 0;
    for (int i = 0; i < 1000; ++i)
        if (lock.tryLock()) {
            ++gotWhileHeld;
            lock.unlock();
        }
    release = true;
    control.join();
    EXPECT_EQ(0, gotWhileHeld);
    EXPECT_TRUE(released.load());
    EXPECT_TRUE(lock.tryLock());
    lock.unlock();
}

} // namespace
