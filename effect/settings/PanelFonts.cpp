/*
 * Searches the faces and heights for the first pair that the caller's callbacks accept, going from
 * the largest height down.
 */
#include "effect/settings/PanelFonts.h"

const char* const panelFaceNames[panelFaceCount] = {
    "Palatino",
    "Palatino Linotype",
    "Segoe UI",
    "Tahoma",
    "Arial Narrow",
    "Liberation Sans Narrow",
    "DejaVu Sans Condensed",
    "Nimbus Sans Narrow",
};

int panelFontHeightAt(int dpi) {
    return scaledPixels(panelFontHeight, dpi);
}

PanelFontChoice choosePanelFont(const std::function<bool(int face)>& installed,
                                const std::function<bool(int face, int height)>& fits, int dpi) {
    const int smallest = scaledPixels(smallestPanelFontHeight, dpi);
    bool present[panelFaceCount];
    // Asked once per face before the search, so the loops below do not repeat the query for each
    // height.
    for (int f = 0; f < panelFaceCount; ++f)
        present[f] = f == 0 || (installed && installed(f));
    // Height is the outer loop, so another face is preferred to smaller text. At 96 DPI it runs
    // from 14 down to 8.
    for (int height = panelFontHeightAt(dpi); height >= smallest; --height)
        for (int f = 0; f < panelFaceCount; ++f)
            if (present[f] && fits && fits(f, height)) return {f, height};
    return {0, smallest};
}
