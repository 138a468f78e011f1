// Combo boxes whose entries carry their value as item data. Dialog thread.
#pragma once

#include <windows.h>

#include <cstdint>

// Selects the first entry whose item data is `data`; leaves the selection alone when none has it.
void selectComboEntryByData(HWND combo, LRESULT data);

// The sample count list showing count n: selected where the list offers it; otherwise as an entry
// of its own at its place in the ascending list, there only while it is in force (the next call
// takes it away again).
void showSampleCount(HWND combo, int32_t n);
