// Combo boxes whose entries carry their value as item data. Dialog thread.
#pragma once

#include <windows.h>

// Selects the first entry whose item data is `data`; leaves the selection alone when none has it.
void selectComboEntryByData(HWND combo, LRESULT data);
