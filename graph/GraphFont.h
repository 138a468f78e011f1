// The fonts of the graph's texts (titles, captions, tick labels): the family a style names where
// the system has it, else one it does have, so that a chart always has its text. Any thread.
#pragma once

#include "graph/GdiPlus.h"

// A font of `points` in the named family; where that fails, the generic sans-serif family; where
// that fails too (a system without the faces it stands for), the first installed family that
// makes a regular font. Null only when no family at all does. The caller deletes the font.
// `status`, when given, gets the named family's failure (Ok when it was used).
GpFont* createGraphFont(const wchar_t* family, float points, GpStatus* status = nullptr);
