// lumivector-chart: the four charts of a moment of a test signal or a WAV file, drawn natively by
// the Cairo painter of the chart description, written as PNG files whole (a temporary name, then
// renamed).
#include <cairo.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "chartwriter/ChartFeed.h"
#include "chartwriter/ChartOptions.h"
#include "effect/dsp/ChartPicture.h"
#include "effect/settings/ChartConfigs.h"
#include "graph/cairo/CairoChart.h"
#include "scopehost/hostlib/PictureNames.h"

namespace {

bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error) {
    const std::string part = path + "." + std::to_string(getpid()) + ".part";
    if (cairo_surface_write_to_png(surface, part.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::remove(part.c_str());
        error = "cannot write " + path;
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

// Exit codes are 0 for success or help, 1 for a failure while opening, drawing or writing, and 2
// for a refused command line. Options are parsed and the source opened before the output folder is
// made, so a failure there leaves no new folder behind.
int main(int argc, char** argv) {
    ChartOptions options;
    std::string text;
    int exitCode = 0;
    if (!parseChartOptions(argc, argv, options, text, exitCode)) {
        std::fputs(text.c_str(), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    ChartSource source;
    std::string error;
    if (!openChartSource(options, source, error)) {
        std::fprintf(stderr, "lumivector-chart: %s\n", error.c_str());
        return 1;
    }
    // A folder that already exists is fine. mkdir makes the last part of the path only, so its
    // parent has to exist.
    if (mkdir(options.outDir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "lumivector-chart: cannot make the folder %s\n", options.outDir.c_str());
        return 1;
    }

    CairoChart chart;
    chart.setSize(options.width, options.height);
    // Cairo returns a surface in an error state rather than null, and writing such a surface to
    // PNG reports the failure. One surface serves all the charts in turn.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, options.width, options.height);
    int status = 0;
    for (int c = 0; c < chartTypeCount && status == 0; ++c) {
        if (options.chart >= 0 && c != options.chart) continue;
        const ChartType type = static_cast<ChartType>(c);
        // Each chart from a fresh signal path, as a freshly started effect pictures the moment.
        SignalPath path;
        // Values at their "not given" defaults are passed over, which leaves the path its own
        // settings. Settings and buffers both have to be in place before feedToMoment.
        if (options.samples > 0) path.sampleCount = options.samples;
        if (options.normalize >= 0) setNormalize(path, options.normalize);
        if (options.smoothing >= 0) setSmoothing(path, options.smoothing);
        if (!allocateBuffers(path)) {
            std::fprintf(stderr, "lumivector-chart: no memory for %d samples\n", path.sampleCount.load());
            status = 1;
            break;
        }
        const double at = chartMoment(options, type);
        feedToMoment(path, source.source, at, type);
        chart.setChart(chartConfig(type));
        const ChartPicture picture = chartPicture(path, type);
        const std::string file = options.outDir + "/" + chartFileName(chartTypeName(c));
        // The file is written only after a successful draw. A failed draw sets no message, hence
        // the fallback text below.
        if (!chart.draw(surface, picture.x, picture.y, picture.count) || !writePng(surface, file, error)) {
            std::fprintf(stderr, "lumivector-chart: %s\n",
                         error.empty() ? "cannot draw the chart" : error.c_str());
            status = 1;
        } else {
            std::printf("wrote %s (%dx%d, %s at %.3f s)\n", file.c_str(), options.width, options.height,
                        chartTypeName(c), at);
        }
        // The buffers go only after the picture taken from this path has been drawn.
        releaseBuffers(path);
    }
    cairo_surface_destroy(surface);
    return status;
}
