/*
 * Paints the timeline picture in memory and leaves it on disk as a finished PNG under a part name,
 * for a later step to move into place. paintCairoTimeline makes the image and hands drawTimeline a
 * canvas that turns each of its drawing calls into Cairo calls on one shared context. The image
 * then streams through toPart into a PartFile. The caller's ReportFile gets its names only once
 * that file has closed without error, so a false return leaves it untouched.
 */
#include "report/native/CairoTimeline.h"

#include <cairo.h>

#include "report/TimelineDrawing.h"
#include "scopehost/hostlib/OutputFile.h"

namespace {

// The colour is packed as 0xAARRGGBB and each byte is scaled to 0..1: 0x80FF0000 gives red 1.0,
// green and blue 0 and an alpha of 128/255, about 0.5.
void setColour(cairo_t* cr, uint32_t c) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          ((c >> 24) & 0xFF) / 255.0);
}

class CairoCanvas : public TimelineCanvas {
  public:
    explicit CairoCanvas(cairo_t* cr) : cr_(cr) {
        cairo_select_font_face(cr_, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    void fill(uint32_t colour, float x, float y, float w, float h) override {
        setColour(cr_, colour);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
    }
    void line(uint32_t colour, float width, float x0, float y0, float x1, float y1) override {
        setColour(cr_, colour);
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, x0, y0);
        cairo_line_to(cr_, x1, y1);
        cairo_stroke(cr_);
    }
    void polyline(uint32_t colour, float width, const std::vector<TimelinePoint>& points) override {
        // Fewer than two points make no segment, and the check also keeps points[0] from being
        // read in an empty list.
        if (points.size() < 2) return;
        setColour(cr_, colour);
        cairo_set_line_width(cr_, width);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr_, points[i].x, points[i].y);
        cairo_stroke(cr_);
    }
    void write(const std::string& text, float x, float y, int align, uint32_t colour, bool title) override {
        // 9 and 11 points at 96 dpi, as the Windows picture has them.
        cairo_set_font_size(cr_, title ? 14.7 : 12.0);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, text.c_str(), &e);
        cairo_font_extents_t f;
        cairo_font_extents(cr_, &f);
        // An align of 0 starts the text at x, 1 centres it on x and any other value ends it at x.
        const double left = align == 0 ? x : align == 1 ? x - e.x_advance / 2 : x - e.x_advance;
        setColour(cr_, colour);
        // Cairo places text by its baseline, so this centres the font's height on y: with ascent
        // 11 and descent 3 the baseline sits 4 below y and the text spans y - 7 to y + 7.
        cairo_move_to(cr_, left, y + (f.ascent - f.descent) / 2);
        cairo_show_text(cr_, text.c_str());
    }

  private:
    cairo_t* cr_;
};

// Cairo calls this for each piece of the PNG and takes back only a status, so the reason for a
// failed write travels through the string in the closure.
cairo_status_t toPart(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<std::pair<PartFile*, std::string*>*>(closure);
    return sink->first->write(std::string(reinterpret_cast<const char*>(data), length), *sink->second)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

bool paintCairoTimeline(const PhaseTimeline& timeline, const PhaseReport& report, const std::string& title,
                        const std::string& path, ReportFile& out, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, timelineWidth, timelineHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface rather than null, and that too is given back with
        // destroy.
        cairo_surface_destroy(surface);
        error = "cannot make a " + std::to_string(timelineWidth) + "x" + std::to_string(timelineHeight) +
                " picture for the timeline";
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    {
        CairoCanvas canvas(cr);
        drawTimeline(canvas, timeline, report, title);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    PartFile png;
    std::string why;
    std::pair<PartFile*, std::string*> sink(&png, &why);
    bool written = png.open(path, error);
    if (written) {
        written = cairo_surface_write_to_png_stream(surface, toPart, &sink) == CAIRO_STATUS_SUCCESS;
        // An empty reason means no write failed, so the fault lay in the encoding itself.
        if (!written) error = why.empty() ? "cannot write " + path + ": the PNG encoder failed" : why;
    }
    cairo_surface_destroy(surface);
    if (!written || !png.finish(error)) return false;
    out.part = png.part();
    out.path = path;
    // Without this the PartFile's destructor would delete the part that out now names.
    png.release();
    return true;
}
