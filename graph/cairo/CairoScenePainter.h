// The chart description's items painted with Cairo, one by one; CairoChart keeps the result.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "graph/math/ChartScene.h"
#include "graph/math/PixelRaster.h"

enum class SceneLayerChoice { All, OverMarkers };

// Paints the items of scene (all of them but the markers, or only those over the markers) into
// an ARGB32 image surface of the scene's size. One-pixel solid lines are written with PixelRaster's
// line rule, as the module's are, inside clip (the markers' clip, for items clipped to the sector).
void paintScene(cairo_surface_t* surface, const ChartScene& scene, const ClipSpans& sectorClip,
                SceneLayerChoice which);

// A GDI+ layout box of one line of text: Cairo's advance plus a sixth of the em on each side, by
// the font's line height.
TextExtent cairoTextExtent(const TextFont& font, const std::string& text);

// An ARGB colour as Cairo's image surfaces hold it.
uint32_t premultiplied(uint32_t argb);
