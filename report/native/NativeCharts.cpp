/*
 * Draws every chart type for each moment of a report and leaves each picture as a finished part
 * file. For each chart the recording is sought to a point before the moment and fed through a new
 * signal path. CairoChart draws the result on a plot surface, which is then copied onto a taller
 * picture with the caption below. One input, one chart object and two surfaces serve the whole
 * run, so each round must seek again and repaint everything. The first failure ends both loops,
 * and pictures already finished stay in the list.
 */
#include "report/native/NativeCharts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effect/dsp/ChartPicture.h"
#include "effect/dsp/SignalPath.h"
#include "effect/settings/ChartConfigs.h"
#include "effect/settings/ChartType.h"
#include "graph/cairo/CairoChart.h"
#include "report/MomentFeed.h"
#include "report/native/NativeAudio.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"
#include "scopehost/hostlib/PictureNames.h"

namespace {

// The module's chart at its window's default size, as lumivector-chart draws it.
const int defaultWidth = 488, defaultHeight = 429;
// Room for two text lines, whose baselines lie 16 and 32 pixels below the chart.
const int stripHeight = 40;

void stripText(cairo_t* cr, const std::string& text, double y, int width) {
    cairo_set_font_size(cr, 12.0);
    std::string shown = text;
    cairo_text_extents_t e;
    cairo_text_extents(cr, shown.c_str(), &e);
    // A long name keeps its end, where the file's own name is.
    while (e.x_advance > width - 12 && shown.size() > 4) {
        // Each pass drops four characters and puts three dots back, so the text gets one shorter:
        // "recording.wav" becomes "...rding.wav", then "...ding.wav". The loop therefore ends, at
        // the latest with four characters. The 12 it keeps free are the margins of 6 on either
        // side.
        shown = "..." + shown.substr(std::min(shown.size(), size_t{4}));
        cairo_text_extents(cr, shown.c_str(), &e);
    }
    cairo_move_to(cr, 6, y);
    cairo_show_text(cr, shown.c_str());
}

cairo_status_t toPart(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<std::pair<PartFile*, std::string*>*>(closure);
    return sink->first->write(std::string(reinterpret_cast<const char*>(data), length), *sink->second)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

// Fills out's paths only after the file has closed without error. On each earlier return the
// PartFile's destructor removes what was written.
bool writePart(cairo_surface_t* surface, const std::string& path, ReportFile& out, std::string& error) {
    PartFile png;
    std::string why;
    std::pair<PartFile*, std::string*> sink(&png, &why);
    if (!png.open(path, error)) return false;
    if (cairo_surface_write_to_png_stream(surface, toPart, &sink) != CAIRO_STATUS_SUCCESS) {
        error = why.empty() ? "cannot write " + path + ": the PNG encoder failed" : why;
        return false;
    }
    if (!png.finish(error)) return false;
    out.part = png.part();
    out.path = path;
    // The part now belongs to the caller through out; until this call the destructor would delete
    // it.
    png.release();
    return true;
}

// captions needs an entry for each moment, since it is read by the moment's index; an entry may
// itself hold no lines.
bool paintNativeCharts(const ReportRequest& request, const std::vector<ChartMoment>& moments,
                       const std::vector<std::vector<std::string>>& captions, std::vector<ReportFile>& out,
                       std::string& error) {
    // With no moments the recording is not even opened, and that counts as success.
    if (moments.empty()) return true;
    DecoderNotes notes;
    std::unique_ptr<AudioInput> input = openNativeAudio(request.path, notes, error);
    if (!input) return false;
    // Width and height fall back separately: a width of 600 with no height gives 600x429.
    const int width = request.pictureWidth > 0 ? request.pictureWidth : defaultWidth;
    const int height = request.pictureHeight > 0 ? request.pictureHeight : defaultHeight;
    const double rate = input->facts().sampleRate;
    CairoChart chart;
    chart.setSize(width, height);
    // The plot has an alpha channel, so where the chart leaves it clear the picture's background
    // shows through.
    cairo_surface_t* plot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height + stripHeight);
    bool ok = cairo_surface_status(plot) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
    if (!ok) error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " chart";
    for (size_t m = 0; ok && m < moments.size(); ++m) {
        for (int c = 0; ok && c < chartTypeCount; ++c) {
            const ChartType type = static_cast<ChartType>(c);
            // Each chart from a fresh signal path, as a freshly started effect pictures the moment.
            SignalPath path;
            if (!allocateBuffers(path)) {
                error = "no memory for the chart's samples";
                ok = false;
                break;
            }
            const MomentSpan span = momentSpan(path, rate, moments[m].seconds);
            // Rounded, not cut, because the product can land just below a whole frame: a start of
            // 1.5 seconds at 44100 Hz is frame 66150.
            const int64_t first = static_cast<int64_t>(std::llround(span.from * rate));
            // A start past the end is pulled back to the end, since the libsndfile input does not
            // clamp a seek by itself.
            ok = input->seek(std::min(first, input->facts().frames), error) &&
                 feedMoment(path, *input, span.frames, type, error);
            if (ok) {
                chart.setChart(chartConfig(type));
                const ChartPicture shown = chartPicture(path, type);
                ok = chart.draw(plot, shown.x, shown.y, shown.count);
                if (!ok) error = "cannot draw the chart";
            }
            // Released whether or not feeding and drawing worked, and before the loop can be left.
            // The drawing comes first because it uses what the path produced.
            releaseBuffers(path);
            if (!ok) break;
            cairo_t* cr = cairo_create(picture);
            // Covers the whole picture, strip included, which wipes out the previous chart and its
            // caption.
            cairo_set_source_rgb(cr, 0.11, 0.11, 0.11);
            cairo_paint(cr);
            cairo_set_source_surface(cr, plot, 0, 0);
            cairo_paint(cr);
            cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
            const std::vector<std::string>& lines = captions[m];
            // Further caption lines are left out. At the default height of 429 the baselines are
            // 445 and 461, in a picture 469 high.
            for (size_t k = 0; k < lines.size() && k < 2; ++k)
                stripText(cr, lines[k], height + 16.0 + 16.0 * static_cast<double>(k), width);
            cairo_destroy(cr);
            cairo_surface_flush(picture);
            const std::string name = pictureFileName(moments[m].prefix, chartTypeName(c));
            ReportFile file;
            file.name = name;
            file.moment = static_cast<int>(m);
            // The file joins the list only once it is complete on disk, so each entry in out names
            // an existing part.
            ok = writePart(picture, joinPath(request.folder, name), file, error);
            if (ok) out.push_back(file);
        }
    }
    // Reached on success and failure alike, which is why the loops use ok and break instead of
    // returning.
    cairo_surface_destroy(plot);
    cairo_surface_destroy(picture);
    return ok;
}

} // namespace

PaintCharts nativeChartPainter() {
    return paintNativeCharts;
}
