/*
 * Selects combo box entries by the number stored as their item data, and keeps at most one extra
 * entry for a sample count outside the offered table.
 */
#include "effect/ComboEntries.h"

#include <cstdio>

#include "effect/settings/SampleCounts.h"

// The first match wins; without one the selection stays as it was.
void selectComboEntryByData(HWND combo, LRESULT data) {
    if (!combo) return;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data) {
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
}

void showSampleCount(HWND combo, int32_t n) {
    if (!combo) return;
    // An entry of its own is any entry whose count the table does not offer.
    for (LRESULT i = SendMessageA(combo, CB_GETCOUNT, 0, 0) - 1; i >= 0; --i) {
        // Running from the last entry down keeps the remaining indices valid after a deletion.
        const LRESULT data = SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        if (offeredSampleCountIndex(static_cast<int32_t>(data)) < 0)
            SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
    }
    if (offeredSampleCountIndex(n) < 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(n));
        // The position is worked out from n alone, so earlier extra entries must be gone by now. A
        // negative result means the insertion failed.
        const LRESULT at =
            SendMessageA(combo, CB_INSERTSTRING, static_cast<WPARAM>(sampleCountEntryPosition(n)),
                         reinterpret_cast<LPARAM>(text));
        if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), n);
    }
    selectComboEntryByData(combo, n);
}
