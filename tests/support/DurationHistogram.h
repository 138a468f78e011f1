// Durations of calls, for their distribution: 100 ns steps up to 1 ms, 10 us steps up to 100 ms,
// everything longer in one last step; the longest kept exactly. One thread adds; others may read
// at any time (the figures are then a moment's).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

class DurationHistogram {
  public:
    void add(int64_t nanoseconds) {
        if (nanoseconds < 0) nanoseconds = 0;
        buckets[bucketOf(nanoseconds)].fetch_add(1, std::memory_order_relaxed);
        if (nanoseconds > longest.load(std::memory_order_relaxed))
            longest.store(nanoseconds, std::memory_order_relaxed);
    }

    void merge(const DurationHistogram& other) {
        for (int i = 0; i < bucketCount; ++i)
            buckets[i].fetch_add(other.buckets[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
        const int64_t theirs = other.longest.load(std::memory_order_relaxed);
        if (theirs > longest.load(std::memory_order_relaxed))
            longest.store(theirs, std::memory_order_relaxed);
    }

    uint64_t count() const {
        uint64_t n = 0;
        for (const auto& b : buckets)
            n += b.load(std::memory_order_relaxed);
        return n;
    }

    int64_t maxNanoseconds() const { return longest.load(std::memory_order_relaxed); }

    // The upper edge of the step that holds the call at `fraction` of the sorted calls (0.5 the
    // median), never above the longest; 0 without calls.
    int64_t quantileNanoseconds(double fraction) const {
        const uint64_t n = count();
        if (n == 0) return 0;
        uint64_t rank = static_cast<uint64_t>(fraction * static_cast<double>(n - 1)) + 1, seen = 0;
        for (int i = 0; i < bucketCount; ++i) {
            seen += buckets[i].load(std::memory_order_relaxed);
            if (seen >= rank) {
                const int64_t edge = upperEdge(i);
                return edge < maxNanoseconds() ? edge : maxNanoseconds();
            }
        }
        return maxNanoseconds();
    }

    // Calls longer than `nanoseconds`, to the precision of the steps.
    uint64_t countAbove(int64_t nanoseconds) const {
        uint64_t n = 0;
        for (int i = bucketOf(nanoseconds) + 1; i < bucketCount; ++i)
            n += buckets[i].load(std::memory_order_relaxed);
        return n;
    }

    // "N calls: median 12.3 us, p99 45.6 us, p99.9 78.9 us, max 1234.5 us"
    std::string summary() const {
        char text[160];
        std::snprintf(
            text, sizeof text, "%llu calls: median %.1f us, p99 %.1f us, p99.9 %.1f us, max %.1f us",
            static_cast<unsigned long long>(count()), quantileNanoseconds(0.5) / 1e3,
            quantileNanoseconds(0.99) / 1e3, quantileNanoseconds(0.999) / 1e3, maxNanoseconds() / 1e3);
        return text;
    }

  private:
    static constexpr int fineSteps = 10000;  // 100 ns each, to 1 ms
    static constexpr int coarseSteps = 9900; // 10 us each, to 100 ms
    static constexpr int bucketCount = fineSteps + coarseSteps + 1;

    static int bucketOf(int64_t ns) {
        if (ns < 1000000) return static_cast<int>(ns / 100);
        if (ns < 100000000) return fineSteps + static_cast<int>((ns - 1000000) / 10000);
        return bucketCount - 1;
    }
    static int64_t upperEdge(int i) {
        if (i < fineSteps) return (static_cast<int64_t>(i) + 1) * 100;
        if (i < fineSteps + coarseSteps) return 1000000 + (static_cast<int64_t>(i - fineSteps) + 1) * 10000;
        return INT64_MAX;
    }

    std::atomic<uint64_t> buckets[bucketCount] = {};
    std::atomic<int64_t> longest{0};
};
