#pragma once

// Shared by the fuzz targets: a front-to-back reader of the fuzzer's bytes and a check that
// stops the run with the failed condition. Multi-byte values are little-endian; bytes past the
// end read as zero, so every input is a valid one.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct FuzzInput {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    FuzzInput(const uint8_t* data, size_t size) : data(data), size(size) {}

    size_t remaining() const { return size - pos; }
    bool empty() const { return pos >= size; }

    uint64_t bits(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(pos < size ? data[pos++] : 0) << (8 * i);
        return v;
    }
    uint8_t u8() { return static_cast<uint8_t>(bits(1)); }
    uint16_t u16() { return static_cast<uint16_t>(bits(2)); }
    int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(bits(4))); }
    double f64() {
        const uint64_t b = bits(8);
        double v;
        std::memcpy(&v, &b, sizeof v);
        return v;
    }
    float f32() {
        const uint32_t b = static_cast<uint32_t>(bits(4));
        float v;
        std::memcpy(&v, &b, sizeof v);
        return v;
    }
};

inline uint64_t doubleBits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double doubleFromBits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

inline uint32_t floatBits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// For the harness's own loops (models, comparisons): their branches say nothing about the code
// under test, and tracing their comparisons would cost most of the run.
#define FUZZ_UNTRACED __attribute__((no_sanitize("coverage")))

[[noreturn]] inline void fuzzFailure(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) fuzzFailure(#condition, __FILE__, __LINE__);                                       \
    } while (0)
