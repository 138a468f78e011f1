/*
 * Lays four sample buffers in one allocation, each followed by a no-access page, and slides the
 * channel pointers so that a block of the wanted length ends exactly at that page.
 */
#include "tests/wine/validate/GuardedChannels.h"

namespace {

size_t pageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

} // namespace

GuardedChannels::GuardedChannels(int maxLength) : maxLength(maxLength) {
    const size_t page = pageSize();
    // Rounds up to whole pages: with 4096-byte pages, 512 samples need 4096 bytes and 513 need
    // 8192.
    bytes = (static_cast<size_t>(maxLength) * sizeof(double) + page - 1) / page * page;
    // Four buffers, each followed by its guard page.
    region = static_cast<uint8_t*>(VirtualAlloc(nullptr, 4 * (bytes + page), MEM_COMMIT, PAGE_READWRITE));
    for (int i = 0; region && i < 4; ++i) {
        DWORD old;
        VirtualProtect(region + i * (bytes + page) + bytes, page, PAGE_NOACCESS, &old);
    }
    // The pins hold the addresses of the channel pointers, so place() can move the blocks without
    // touching the pins.
    inputs[0] = &inData[0];
    inputs[1] = &inData[1];
    outputs[0] = &outData[0];
    outputs[1] = &outData[1];
    place(maxLength);
}

GuardedChannels::~GuardedChannels() {
    if (region) VirtualFree(region, 0, MEM_RELEASE);
}

double* GuardedChannels::guardedEnd(int index) const {
    return reinterpret_cast<double*>(region + index * (bytes + pageSize()) + bytes);
}

void GuardedChannels::place(int length) {
    if (length < 0) length = 0;
    if (length > maxLength) length = maxLength;
    placed = length;
    if (!region) return;
    inData[0] = guardedEnd(0) - length;
    inData[1] = guardedEnd(1) - length;
    outData[0] = guardedEnd(2) - length;
    outData[1] = guardedEnd(3) - length;
}
