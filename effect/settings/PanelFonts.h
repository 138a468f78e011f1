#pragma once
// Which face and height the panel's controls get. The texts are laid out for Palatino at 14
// pixels; a system without it puts another face in its place, often a wider one that cuts the
// labels. The panel then takes the first face of this list that the system has and in which
// every text fits its control, and only where none does, a lower height. Dialog thread.

#include <functional>

#include "effect/settings/PanelGeometry.h"

// At 96 DPI; they scale with the display's DPI as the panel's geometry does (PanelGeometry.h).
const int panelFontHeight = 14;
const int smallestPanelFontHeight = 8;

// The Palatino names first, then narrower faces that Windows and Linux systems commonly have.
const int panelFaceCount = 8;
extern const char* const panelFaceNames[panelFaceCount];

struct PanelFontChoice {
    int face;   // index into panelFaceNames
    int height; // pixels
};

// panelFontHeight at dpi, in pixels.
int panelFontHeightAt(int dpi);

// Every installed face at panelFontHeight (scaled to dpi) in list order, then the same at each
// lower height down to smallestPanelFontHeight (scaled); the first for which `fits` answers
// true. Face 0 is the face the panel asks for and always tried, whatever stands in for it; the
// others only where `installed` says the system has them. When nothing fits: face 0 at the
// smallest height.
PanelFontChoice choosePanelFont(const std::function<bool(int face)>& installed,
                                const std::function<bool(int face, int height)>& fits, int dpi = baseDpi);
