// The host's four channel buffers, each ending right before a page the process may not touch: a
// call that reads or writes past the block it was announced faults at once instead of corrupting
// the heap somewhere else.
#pragma once

#include <windows.h>

#include <cstdint>

class GuardedChannels {
  public:
    explicit GuardedChannels(int maxLength);
    ~GuardedChannels();
    GuardedChannels(const GuardedChannels&) = delete;
    GuardedChannels& operator=(const GuardedChannels&) = delete;

    // Points the pins at `length` samples that end at each buffer's guard page.
    void place(int length);
    double* in(int ch) const { return inData[ch]; }
    double* out(int ch) const { return outData[ch]; }
    int length() const { return placed; }

    double** inputs[2];
    double** outputs[2];

  private:
    double* guardedEnd(int index) const;

    int maxLength;
    size_t bytes = 0; // per buffer, whole pages, without the guard page
    uint8_t* region = nullptr;
    int placed = 0;
    double* inData[2] = {nullptr, nullptr};
    double* outData[2] = {nullptr, nullptr};
};
