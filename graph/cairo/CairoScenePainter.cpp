/*
 * Walks a scene's items in list order and turns each into Cairo calls, except opaque one-pixel
 * lines, which are written straight into the surface's memory. Because both ways share one
 * surface, Cairo is flushed before each direct write and told of the change after it. Each Cairo
 * item runs between a save and a restore, so its clip, pen and antialiasing don't reach the next
 * one. Text is measured and painted with the same font setup, which is what makes the boxes
 * computed for the scene agree with the glyphs drawn later.
 */
#include "graph/cairo/CairoScenePainter.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
// Cairo's pixel centres lie at half coordinates, the description's at whole ones.
constexpr double centre = 0.5;
constexpr double pixelsPerPoint = 96.0 / 72.0;

// The em in whole pixels, as the module's text comes out under Wine: 8 points 10 px, 10 points 13.
double emPixels(const TextFont& font) {
    return std::floor(font.points * pixelsPerPoint);
}

// Cairo wants plain, not premultiplied, components from 0 to 1: 0x80FF0000 becomes red 1, green 0,
// blue 0, alpha 0.502.
void setColor(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// The font of a text at its pixel size, antialiased and unhinted as GDI+'s antialiased text.
void setFont(cairo_t* cr, const TextFont& font) {
    cairo_select_font_face(cr, font.family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, emPixels(font));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With metric hinting off, advances stay fractional and are not rounded to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    // Cairo copies the options into the context, so they can be destroyed right after.
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// The polar sector: the outer ring from the start angle to the end one, the inner ring back.
void sectorPath(cairo_t* cr, const ChartScene& s) {
    const PolarGeometry& g = s.geometry;
    const double cx = g.cx + centre, cy = g.cy + centre;
    // Scene angles grow counterclockwise, Cairo's grow clockwise as y points down, hence the minus
    // signs. From 0 to 90 degrees a0 = 0 and a1 = -pi/2: the outer arc runs from the right up to
    // the top, and the inner one returns.
    const double a0 = -s.polarStartDeg * pi / 180, a1 = -s.polarEndDeg * pi / 180;
    cairo_new_path(cr);
    cairo_arc_negative(cr, cx, cy, g.polarRadiusMax, a0, a1);
    cairo_arc(cr, cx, cy, g.polarRadiusMin, a1, a0);
    cairo_close_path(cr);
}

// cairo_clip narrows the clip already set and can't widen it, so a caller has to wrap this in save
// and restore, as paintScene does. SceneClip::None leaves the whole surface open.
void clipTo(cairo_t* cr, const ChartScene& s, SceneClip clip) {
    if (clip == SceneClip::Plot) {
        const IRect& r = s.plotRect;
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
    } else if (clip == SceneClip::Sector) {
        sectorPath(cr, s);
        cairo_clip(cr);
    }
}

void setPen(cairo_t* cr, const ScenePen& pen) {
    setColor(cr, pen.color);
    cairo_set_line_width(cr, pen.width > 0 ? pen.width : 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Lengths of strokes and gaps in units of the pen's width, on and off in turn.
    static const double dash[] = {3, 1}, dot[] = {1, 1}, dashDot[] = {3, 1, 1, 1},
                        dashDotDot[] = {3, 1, 1, 1, 1, 1};
    const double w = pen.width > 0 ? pen.width : 1.0;
    const double* pattern = pen.dash == 1 ? dash : pen.dash == 2 ? dot : pen.dash == 3 ? dashDot : dashDotDot;
    const int count = pen.dash == 1 || pen.dash == 2 ? 2 : pen.dash == 3 ? 4 : 6;
    // Style 0 and anything outside 1 to 4 is a solid line. The dash array has to be cleared for
    // it, not just left alone.
    if (pen.dash <= 0 || pen.dash > 4) {
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    // A pen 2 wide with style 1 gets strokes of 6 px and gaps of 2 px.
    double scaled[6];
    for (int i = 0; i < count; ++i)
        scaled[i] = pattern[i] * w;
    cairo_set_dash(cr, scaled, count, 0);
}

void paintText(cairo_t* cr, const SceneText& t) {
    setFont(cr, t.font);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // A sixth of the em, the same padding cairoTextExtent adds on each side of the advance.
    const double pad = emPixels(t.font) / 6;
    const float w = t.extent.width, h = t.extent.height;
    // The offsets are taken in the text's own directions, before rotation, so one formula serves
    // level and turned text. A centred box 100 wide starts at -50. placeBox in ChartScene.cpp uses
    // the same rule.
    const double u0 = t.align == 1 ? -w / 2.0 : t.align == 2 ? -w : 0;
    const double v0 = t.lineAlign == 1 ? -h / 2.0 : t.lineAlign == 2 ? -h : 0;
    cairo_save(cr);
    cairo_translate(cr, t.anchor.X + centre, t.anchor.Y + centre);
    cairo_rotate(cr, t.rotationDeg * pi / 180);
    setColor(cr, t.color);
    // The module's GDI+ sets the glyphs a padding further along than the box it aligns.
    cairo_move_to(cr, u0 + 2 * pad, v0 + fe.ascent);
    cairo_show_text(cr, t.text.c_str());
    cairo_restore(cr);
}

// The exact width, no dashes and full alpha are all required, because thinLine writes a finished
// colour and neither blends nor dashes.
bool thinSolid(const ScenePen& pen) {
    return pen.width == 1.0f && pen.dash == 0 && (pen.color >> 24) == 0xFF;
}

// Lines the module draws with GDI+'s one-pixel rule: the same rule, straight into the pixels.
void thinLine(cairo_surface_t* surface, const ChartScene& s, const SceneItem& item, const ClipSpans& sector,
              const ClipSpans& plot, const ClipSpans& all) {
    cairo_surface_flush(surface);
    PixelSurface pixels{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)), s.width,
                        s.height};
    // Cairo's own clip has no effect on direct writes, so the item's clip is chosen here as spans.
    const ClipSpans& clip = item.clip == SceneClip::Sector ? sector
                            : item.clip == SceneClip::Plot ? plot
                                                           : all;
    // The end points go in without the half-pixel shift, as the description already counts pixel
    // centres at whole coordinates.
    drawThinLine(pixels, clip, item.a, item.b, premultiplied(item.pen.color));
    cairo_surface_mark_dirty(surface);
}

} // namespace

uint32_t premultiplied(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 0xFF) return argb;
    // Adding 127 rounds to nearest: 0x80FF0000 gives red (255 * 128 + 127) / 255 = 128, so
    // 0x80800000.
    const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) |
           scale(argb & 0xFF);
}

TextExtent cairoTextExtent(const TextFont& font, const std::string& text) {
    // Measuring needs a context but no drawing room, so one pixel is enough. Each thread makes its
    // own pair on its first call, which lets threads measure at the same time.
    static thread_local cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    static thread_local cairo_t* cr = cairo_create(scratch);
    setFont(cr, font);
    cairo_text_extents_t te;
    cairo_font_extents_t fe;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_font_extents(cr, &fe);
    const double em = emPixels(font);
    TextExtent e;
    // An empty text has width 0, without the padding, but keeps the line height. With an em of 10
    // px an advance of 40 gives 43.33.
    e.width = text.empty() ? 0.0f : static_cast<float>(te.x_advance + em / 3);
    e.height = static_cast<float>(fe.ascent + fe.descent);
    return e;
}

void paintScene(cairo_surface_t* surface, const ChartScene& s, const ClipSpans& sector,
                SceneLayerChoice which) {
    ClipSpans plot, all;
    clipSpansFromRect(plot, s.plotRect, s.width, s.height);
    clipSpansFromRect(all, IRect{0, 0, s.width, s.height}, s.width, s.height);
    cairo_t* cr = cairo_create(surface);
    // Shapes cover whole pixels or none; text alone switches to grey antialiasing below.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const SceneItem& item : s.items) {
        if (item.shape == SceneShape::Markers) continue;
        if (which == SceneLayerChoice::OverMarkers && item.layer != SceneLayer::OverMarkers) continue;
        if (item.shape == SceneShape::Line && thinSolid(item.pen)) {
            // Earlier items may still be pending in Cairo and have to land first, or the drawing
            // order would break.
            cairo_surface_flush(surface);
            thinLine(surface, s, item, sector, plot, all);
            continue;
        }
        cairo_save(cr);
        clipTo(cr, s, item.clip);
        switch (item.shape) {
        case SceneShape::FillPolygon:
            cairo_move_to(cr, item.corners[0].x, item.corners[0].y);
            for (int i = 1; i < 4; ++i)
                cairo_line_to(cr, item.corners[i].x, item.corners[i].y);
            cairo_close_path(cr);
            setColor(cr, item.color);
            cairo_fill(cr);
            break;
        case SceneShape::FillRect:
            cairo_rectangle(cr, item.rect.left, item.rect.top, item.rect.right - item.rect.left,
                            item.rect.bottom - item.rect.top);
            setColor(cr, item.color);
            cairo_fill(cr);
            break;
        case SceneShape::OutlineRect:
            // The path runs through the centres of the outermost pixels: for left 10 and right 20
            // it goes from 10.5 to 19.5, so a one-pixel pen fills columns 10 and 19 and stays
            // inside the rectangle.
            cairo_rectangle(cr, item.rect.left + centre, item.rect.top + centre,
                            item.rect.right - item.rect.left - 1, item.rect.bottom - item.rect.top - 1);
            setPen(cr, item.pen);
            cairo_stroke(cr);
            break;
        case SceneShape::Line:
            cairo_move_to(cr, item.a.X + centre, item.a.Y + centre);
            cairo_line_to(cr, item.b.X + centre, item.b.Y + centre);
            setPen(cr, item.pen);
            cairo_stroke(cr);
            break;
        case SceneShape::Arc: {
            const double a0 = item.startDeg * pi / 180, a1 = (item.startDeg + item.sweepDeg) * pi / 180;
            // Cairo links an arc to an existing current point with a straight line, so the path
            // has to start empty.
            cairo_new_path(cr);
            // The direction follows the sweep's sign. For start 0 and sweep -90, cairo_arc would
            // raise the end angle by a full turn and draw the other 270 degrees.
            if (item.sweepDeg < 0)
                cairo_arc_negative(cr, item.centre.X + centre, item.centre.Y + centre, item.radius, a0, a1);
            else
                cairo_arc(cr, item.centre.X + centre, item.centre.Y + centre, item.radius, a0, a1);
            setPen(cr, item.pen);
            cairo_stroke(cr);
            break;
        }
        case SceneShape::FillSector:
            sectorPath(cr, s);
            setColor(cr, item.color);
            cairo_fill(cr);
            break;
        case SceneShape::OutlineSector:
            sectorPath(cr, s);
            setPen(cr, item.pen);
            cairo_stroke(cr);
            break;
        case SceneShape::Text:
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
            paintText(cr, item.text);
            break;
        case SceneShape::Markers:
            break;
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // The caller may read the pixels directly as soon as this returns.
    cairo_surface_flush(surface);
}
