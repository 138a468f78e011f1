/*
 * Paints the panel strip and its open list with Cairo from a PanelModel that it only reads. The
 * constructor picks a font once by measuring the panel's texts and keeps its face, size, cell
 * height and ascent for the drawing calls. drawStrip fills the background and lays the controls
 * over it. drawList paints the open list above its control, so whatever it covers has to be drawn
 * before it. Both take their places from the model, so what is seen matches what its hit tests
 * use.
 */
#include "lv2/ui/PanelPainter.h"

#include <string>
#include <vector>

#include "effect/settings/PanelFonts.h"
#include "effect/settings/SettingsRules.h"

namespace {

struct Rgb {
    double r, g, b;
};
// Splits 0xRRGGBB into the 0 to 1 parts that Cairo takes: 0xf5 is 245, and 245 / 255 is about
// 0.96.
constexpr Rgb rgb(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
// Wine's standard colours, as the module's panel shows them.
constexpr Rgb stripColor = rgb(0xf5f5f5);
constexpr Rgb windowColor = rgb(0xffffff);
constexpr Rgb shadowColor = rgb(0xa6a6a6);
constexpr Rgb darkShadowColor = rgb(0x6a6a6a);
constexpr Rgb lightColor = rgb(0xe3e3e3);
constexpr Rgb borderColor = rgb(0x9e9e9e);
constexpr Rgb textColor = rgb(0x000000);
constexpr Rgb selectionColor = rgb(0x0a246a);

constexpr int checkSize = 13;
constexpr int checkTextGap = 17; // from the button's left edge to its text
constexpr int arrowWidth = 17;

void color(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void fillRect(cairo_t* cr, int x, int y, int w, int h, Rgb c) {
    color(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// One-pixel lines along a box's edges: top and left in one colour, bottom and right in another.
void edge(cairo_t* cr, int x, int y, int w, int h, Rgb topLeft, Rgb bottomRight) {
    // Top and left stop one pixel short, so the top right and bottom left corners take the second
    // colour. For a 13 pixel box the top line covers 12 pixels and the right line is the
    // thirteenth.
    fillRect(cr, x, y, w - 1, 1, topLeft);
    fillRect(cr, x, y, 1, h - 1, topLeft);
    fillRect(cr, x, y + h - 1, w, 1, bottomRight);
    fillRect(cr, x + w - 1, y, 1, h, bottomRight);
}

// Two nested one-pixel edges, dark at the top left and light at the bottom right, make the box
// look pressed in. They use up two pixels on each side.
void sunken(cairo_t* cr, int x, int y, int w, int h) {
    fillRect(cr, x, y, w, h, windowColor);
    edge(cr, x, y, w, h, shadowColor, windowColor);
    edge(cr, x + 1, y + 1, w - 2, h - 2, darkShadowColor, lightColor);
}

void raised(cairo_t* cr, int x, int y, int w, int h) {
    fillRect(cr, x, y, w, h, stripColor);
    edge(cr, x, y, w, h, lightColor, darkShadowColor);
    edge(cr, x + 1, y + 1, w - 2, h - 2, windowColor, shadowColor);
}

// Points down: rows of 7, 5, 3 and 1 pixels, each starting one pixel further right, so that the
// tip lies at cx.
void arrow(cairo_t* cr, int cx, int top) {
    for (int row = 0; row < 4; ++row)
        fillRect(cr, cx - 3 + row, top + row, 7 - 2 * row, 1, textColor);
}

void focusFrame(cairo_t* cr, int x, int y, int w, int h) {
    color(cr, textColor);
    const double dash[] = {1.0};
    cairo_save(cr);
    // The dash and line width are set between save and restore, so later strokes do not inherit
    // them.
    cairo_set_line_width(cr, 1.0);
    cairo_set_dash(cr, dash, 1, 0.0);
    // The half-pixel shift centres the one-pixel line on whole pixels, which keeps it sharp, and
    // the shorter sides keep it inside the given box.
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

PanelPainter::PanelPainter() {
    chooseFont();
}

PanelPainter::~PanelPainter() {
    if (face) cairo_font_face_destroy(face);
}

const char* PanelPainter::faceName() const {
    return panelFaceNames[faceIndex];
}

// Fontconfig puts a face in the place of any name, so every face counts as installed: the texts'
// widths decide.
void PanelPainter::chooseFont() {
    // A one-pixel surface is enough, because this context only measures text and nothing is drawn
    // on it.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    // Texts that must fit one control and the width in pixels they may take, with the control's
    // other parts taken off: for the chart type list 125 - 17 - 8 = 100.
    struct Fitting {
        std::vector<std::string> texts;
        double width;
    };
    std::vector<Fitting> fittings = {
        {{"Normalize"}, 65.0 - checkTextGap},
        {{"Lissajous Left/Right", "Lissajous Mid/Side", "Polar Linear", "Polar Circular"},
         125.0 - arrowWidth - 8},
        {{"8192", std::to_string(maxSampleCount)}, 80.0 - arrowWidth - 8},
        {{"1.000", "0.888"}, 40.0 - 6},
        {{"Smoothing:"}, 60.0},
    };
    // Finds the font size at which ascent plus descent equals h pixels, by measuring at 100 and
    // scaling: a cell of 125 at size 100 needs size 16 for h = 20. It also leaves that face and
    // size set on cr, which the code after it depends on. A face without a height gets h itself.
    auto emFor = [&](int f, int h) {
        cairo_select_font_face(cr, panelFaceNames[f], CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 100.0);
        cairo_font_extents_t e;
        cairo_font_extents(cr, &e);
        const double em = e.ascent + e.descent > 0 ? 100.0 * h / (e.ascent + e.descent) : h;
        cairo_set_font_size(cr, em);
        return em;
    };
    const PanelFontChoice choice = choosePanelFont([](int) { return true; },
                                                   [&](int f, int h) {
                                                       // Called for the font it sets on cr; the
                                                       // measurements below use it. One text that is too
                                                       // wide rejects the face at this height.
                                                       emFor(f, h);
                                                       for (const Fitting& fit : fittings)
                                                           for (const std::string& t : fit.texts) {
                                                               cairo_text_extents_t x;
                                                               cairo_text_extents(cr, t.c_str(), &x);
                                                               if (x.x_advance > fit.width) return false;
                                                           }
                                                       return true;
                                                   });
    faceIndex = choice.face;
    height = choice.height;
    // Sets the chosen font again, since the last one tried may be another. The ascent and face
    // read below come from the context's current font.
    size = emFor(faceIndex, height);
    cairo_font_extents_t e;
    cairo_font_extents(cr, &e);
    ascent = e.ascent;
    // The context owns the face it returns, so a reference of our own keeps it alive after the
    // context is destroyed; the destructor gives it back.
    face = cairo_font_face_reference(cairo_get_font_face(cr));
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
}

void PanelPainter::useFont(cairo_t* cr) const {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
}

// Text with its cell centred in a box of boxHeight from top.
void PanelPainter::text(cairo_t* cr, const char* s, double x, double top, double boxHeight,
                        bool white) const {
    useFont(cr);
    color(cr, white ? windowColor : textColor);
    // The margin is cut to whole pixels so that lines in equal boxes sit alike: a 13 pixel cell in
    // a box of 22 starts 4 pixels down, not 4.5. Cairo places text by its baseline, hence the
    // ascent added below.
    const double cellTop = top + static_cast<int>((boxHeight - height) / 2);
    cairo_move_to(cr, x, cellTop + ascent);
    cairo_show_text(cr, s);
}

void PanelPainter::drawStrip(cairo_t* cr, const PanelModel& panel) {
    const int w = panel.clientWidth(), h = panel.clientHeight();
    cairo_save(cr);
    // Covers the strip's last picture, so old text and focus marks do not show through.
    fillRect(cr, 0, graphHeightFor(h), w, controlStripHeight, stripColor);
    const PanelValues& v = panel.values();
    const PanelFocus focus = panel.focus();

    // Normalize: the box and its text.
    const UiRect nb = panel.controlRect(NormalizeButton);
    const int boxTop = nb.y + 2;
    sunken(cr, nb.x, boxTop, checkSize, checkSize);
    if (v.normalize) {
        // The check mark, a 7 by 7 tick three pixels thick.
        const int x0 = nb.x + 3, y0 = boxTop + 5;
        for (int i = 0; i < 7; ++i) {
            // Goes down and then up: the offsets are 0, 1, 2, 1, 0, -1, -2, so with three-pixel
            // columns the tick spans seven rows.
            const int dy = i < 3 ? i : 4 - i;
            fillRect(cr, x0 + i, y0 + dy, 1, 3, textColor);
        }
    }
    text(cr, "Normalize", nb.x + checkTextGap, nb.y, nb.height, false);
    if (focus == FocusNormalize) {
        cairo_text_extents_t e;
        useFont(cr);
        cairo_text_extents(cr, "Normalize", &e);
        focusFrame(cr, nb.x + checkTextGap - 2, nb.y + 1, static_cast<int>(e.x_advance) + 4, nb.height - 2);
    }

    // The two lists, closed.
    const PanelControl lists[2] = {ChartTypeCombo, SamplesCombo};
    const PanelFocus listFocus[2] = {FocusChartType, FocusSamples};
    for (int i = 0; i < 2; ++i) {
        const UiRect r = panel.controlRect(lists[i]);
        sunken(cr, r.x, r.y, r.width, r.height);
        raised(cr, r.x + r.width - 2 - arrowWidth, r.y + 2, arrowWidth, r.height - 4);
        arrow(cr, r.x + r.width - 2 - arrowWidth / 2 - 1, r.y + r.height / 2 - 1);
        const std::vector<std::string> entries = panel.listEntries(listFocus[i]);
        const int at = panel.listSelection(listFocus[i]);
        // While a list is open, the highlight belongs to its entries and the closed box shows
        // none.
        const bool focused = focus == listFocus[i] && panel.openList() == FocusNone;
        if (focused) fillRect(cr, r.x + 3, r.y + 3, r.width - arrowWidth - 6, r.height - 6, selectionColor);
        // No selection is -1 and must not reach the index; the box then stays blank.
        if (at >= 0) text(cr, entries[static_cast<size_t>(at)].c_str(), r.x + 5, r.y, r.height, focused);
        if (focused) focusFrame(cr, r.x + 3, r.y + 3, r.width - arrowWidth - 6, r.height - 6);
    }

    // The Smoothing box and its label, right-aligned.
    const UiRect lb = panel.controlRect(SmoothingLabel);
    // Text extents depend on the font set on the context, so it is set before the label is
    // measured for its right alignment.
    useFont(cr);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "Smoothing:", &e);
    text(cr, "Smoothing:", lb.x + lb.width - e.x_advance, lb.y - 3, lb.height, false);

    const UiRect eb = panel.controlRect(SmoothingEdit);
    fillRect(cr, eb.x, eb.y, eb.width, eb.height, windowColor);
    edge(cr, eb.x, eb.y, eb.width, eb.height, borderColor, borderColor);
    cairo_save(cr);
    // Keeps a text wider than the box off the border and the strip. The inner restore lifts the
    // clip again.
    cairo_rectangle(cr, eb.x + 1, eb.y + 1, eb.width - 2, eb.height - 2);
    cairo_clip(cr);
    const std::string& t = panel.smoothingText();
    const double tx = eb.x + 4;
    if (focus == FocusSmoothing && panel.textSelected()) {
        cairo_text_extents(cr, t.c_str(), &e);
        fillRect(cr, static_cast<int>(tx), eb.y + 3, static_cast<int>(e.x_advance + 0.5), eb.height - 6,
                 selectionColor);
    }
    text(cr, t.c_str(), tx, eb.y, eb.height, focus == FocusSmoothing && panel.textSelected());
    if (focus == FocusSmoothing && !panel.textSelected()) {
        // The caret stands after the advance of the text before it; at 0 that text is empty and
        // the caret is at the left margin.
        cairo_text_extents(cr, t.substr(0, static_cast<size_t>(panel.caret())).c_str(), &e);
        fillRect(cr, static_cast<int>(tx + e.x_advance), eb.y + 3, 1, eb.height - 6, textColor);
    }
    cairo_restore(cr);
    cairo_restore(cr);
}

// Paints nothing while no list is open, so it can be called after any strip.
void PanelPainter::drawList(cairo_t* cr, const PanelModel& panel) {
    const PanelFocus list = panel.openList();
    if (list == FocusNone) return;
    const UiRect r = panel.listRect();
    cairo_save(cr);
    fillRect(cr, r.x, r.y, r.width, r.height, windowColor);
    edge(cr, r.x, r.y, r.width, r.height, textColor, textColor);
    const std::vector<std::string> entries = panel.listEntries(list);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The model's row places use the same border and entry height as its press and motion
        // arithmetic, so the marked row is the one a press chooses.
        const UiRect er = panel.listEntryRect(static_cast<int>(i));
        const bool hot = static_cast<int>(i) == panel.highlighted();
        if (hot) fillRect(cr, er.x, er.y, er.width, er.height, selectionColor);
        text(cr, entries[i].c_str(), er.x + 4, er.y, er.height, hot);
    }
    cairo_restore(cr);
}
