// process calls that took longer than a block lasts: the period of 32-, 64- and 512-sample blocks
// at 48 kHz (0.67, 1.33 and 10.67 ms), counted by the effect's sample count N at the time, since
// a picture of N samples completing inside one call is what makes a call long. One thread adds;
// others may read at any time.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

constexpr int periodRate = 48000;
constexpr int periodBlockLengths[3] = {32, 64, 512};

constexpr int64_t periodNanoseconds(int blockLength) {
    return static_cast<int64_t>(blockLength) * 1000000000 / periodRate;
}

class PeriodOverruns {
  public:
    static constexpr int countSteps = 9; // N rounded up to 128, 256, ..., 32768

    static int stepOf(int sampleCount) {
        int step = 0;
        while (step < countSteps - 1 && (128 << step) < sampleCount)
            ++step;
        return step;
    }
    static int countOfStep(int step) { return 128 << step; }

    void add(int sampleCount, int64_t nanoseconds) {
        const int step = stepOf(sampleCount);
        calls[step].fetch_add(1, std::memory_order_relaxed);
        for (int p = 0; p < 3; ++p)
            if (nanoseconds > periodNanoseconds(periodBlockLengths[p]))
                over[step][p].fetch_add(1, std::memory_order_relaxed);
    }

    void merge(const PeriodOverruns& other) {
        for (int s = 0; s < countSteps; ++s) {
            calls[s].fetch_add(other.calls[s].load(std::memory_order_relaxed), std::memory_order_relaxed);
            for (int p = 0; p < 3; ++p)
                over[s][p].fetch_add(other.over[s][p].load(std::memory_order_relaxed),
                                     std::memory_order_relaxed);
        }
    }

    uint64_t callsAt(int step) const { return calls[step].load(std::memory_order_relaxed); }
    uint64_t overAt(int step, int period) const { return over[step][period].load(std::memory_order_relaxed); }
    uint64_t totalOver(int period) const {
        uint64_t n = 0;
        for (int s = 0; s < countSteps; ++s)
            n += overAt(s, period);
        return n;
    }

    // One line per N that had calls: "  N <= 1024: 12345 calls, over 0.67 ms 0, over 1.33 ms 0, over 10.67 ms
    // 0".
    std::string table() const {
        std::string out;
        for (int s = 0; s < countSteps; ++s) {
            if (!callsAt(s)) continue;
            char line[200];
            std::snprintf(
                line, sizeof line,
                "  N <= %5d: %10llu calls, over the period of 32 samples (%.2f ms) %llu, of 64 (%.2f "
                "ms) %llu, of 512 (%.2f ms) %llu\n",
                countOfStep(s), static_cast<unsigned long long>(callsAt(s)), periodNanoseconds(32) / 1e6,
                static_cast<unsigned long long>(overAt(s, 0)), periodNanoseconds(64) / 1e6,
                static_cast<unsigned long long>(overAt(s, 1)), periodNanoseconds(512) / 1e6,
                static_cast<unsigned long long>(overAt(s, 2)));
            out += line;
        }
        return out;
    }

  private:
    std::atomic<uint64_t> calls[countSteps] = {};
    std::atomic<uint64_t> over[countSteps][3] = {};
};
