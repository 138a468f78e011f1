// Counts every allocation through the global operator new on the calling thread, for the whole
// test program; the counting versions behave as the standard ones otherwise.
#include "tests/native/effect/dsp/SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
thread_local long allocationsOnThisThread = 0;

void* countedAllocation(std::size_t size) {
    ++allocationsOnThisThread;
    return std::malloc(size ? size : 1);
}

// Out of line, so that GCC does not see free() meet a pointer from operator new and warn.
__attribute__((noinline)) void countedRelease(void* p) noexcept {
    std::free(p);
}
} // namespace

void* operator new(std::size_t size) {
    if (void* p = countedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = countedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void operator delete(void* p) noexcept {
    countedRelease(p);
}
void operator delete[](void* p) noexcept {
    countedRelease(p);
}
void operator delete(void* p, std::size_t) noexcept {
    countedRelease(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedRelease(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    countedRelease(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    countedRelease(p);
}

namespace {

TEST(SignalPathAllocation, TheCounterSeesAllocations) {
    const long before = allocationsOnThisThread;
    void* p = ::operator new(16); // a call, which unlike a new-expression cannot be optimized away
    ::operator delete(p);
    EXPECT_EQ(allocationsOnThisThread - before, 1);
}

TEST(SignalPathAllocation, ProcessingHostBlocksAllocatesNothing) {
    AllocatedPath path(128);
    SignalPath& s = path.s;
    HostChannels in(512, 1000.0), out(512);
    in.samples[1][17] = -20000.0;
    HostChannels partial(512, 5.0);
    partial.drop(0);

    const long before = allocationsOnThisThread;
    for (int call = 0; call < 8; ++call)
        processHostBlock(s, in.pins(), out.pins(), 512);  // 4 pictures each
    processHostBlock(s, partial.pins(), out.pins(), 300); // a carry
    processHostBlock(s, nullptr, nullptr, 512);
    processHostBlock(s, in.pins(), out.pins(), -1);
    s.bufferLock.lock();
    processHostBlock(s, in.pins(), out.pins(), 512); // collection skipped
    s.bufferLock.unlock();
    SignalPath unallocated;
    processHostBlock(unallocated, in.pins(), out.pins(), 512);
    EXPECT_EQ(allocationsOnThisThread - before, 0);
}

} // namespace
