// The panel's font: made from a choice of effect/settings/PanelFonts.h, and measured against the
// controls it is given to. Dialog thread.
#pragma once

#include <windows.h>

#include "effect/settings/PanelFonts.h"

HFONT createPanelFont(const PanelFontChoice& choice);

// The face the panel asks for first: "Palatino", or where only Windows' own name for it is
// installed, "Palatino Linotype".
int askedPanelFace();
