/*
 * Turns the command line into a ChartOptions record. CLI11 splits the arguments and converts the
 * plain numbers; size, signal, normalize and chart come in as strings and are checked afterwards,
 * one by one. The first value refused ends the parse with a message, so the record may be partly
 * filled when the result is false.
 */
#include "chartwriter/ChartOptions.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdio>

#include "effect/settings/ChartType.h"
#include "effect/settings/SettingsRules.h"

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to catch a tail: "488x429" converts exactly three items,
    // "488x429a" four and "488x" two, so only the first passes. w and h stay untouched unless the
    // whole text is accepted.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

bool parseChart(const std::string& text, int& chart) {
    for (int c = 0; c < chartTypeCount; ++c) {
        std::string name = chartTypeName(c), key;
        // Both names are cut down to lower-case letters and digits before they are compared, so
        // "Polar Linear" and "polar-linear" both become "polarlinear". The chart's number as text
        // matches too.
        for (char ch : name)
            if (std::isalnum(static_cast<unsigned char>(ch))) key += static_cast<char>(std::tolower(ch));
        std::string asked;
        for (char ch : text)
            if (std::isalnum(static_cast<unsigned char>(ch))) asked += static_cast<char>(std::tolower(ch));
        if (asked == key || asked == std::to_string(c)) {
            chart = c;
            return true;
        }
    }
    return false;
}

} // namespace

bool parseChartOptions(int argc, char** argv, ChartOptions& o, std::string& text, int& exitCode) {
    CLI::App app{
        "lumivector-chart: the four charts of a signal or a WAV file as PNG pictures, drawn natively "
        "with Cairo from the same chart description as the module's"};
    std::string signal, size, normalize, chart;
    app.add_option("--out", o.outDir, "folder the pictures go into (made when missing)")->required();
    app.add_option("--wav", o.wavPath, "a WAV file (RIFF, RF64, BW64) instead of a test signal");
    app.add_option("--signal", signal, "test signal: centre, wide, antiphase, pan or demo (default)");
    app.add_option("--at", o.at,
                   "the moment pictured, in seconds (default: a signal's chart k at 4k + 2 s, "
                   "a file's first picture)");
    app.add_option("--size", size, "picture size WxH (default 488x429)");
    app.add_option("--samples", o.samples, "samples per picture, 1 to 32768");
    app.add_option("--normalize", normalize, "on or off");
    app.add_option("--smooth", o.smoothing, "smoothing, 0 to 1");
    app.add_option("--chart", chart, "one chart only: its name (\"Polar Linear\", polar-linear) or 0 to 3");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a request for help as a ParseError with exit code 0; that one returns the
        // help text, and real errors become 2.
        exitCode = e.get_exit_code() == 0 ? 0 : 2;
        text = exitCode == 0 ? app.help() : std::string("lumivector-chart: ") + e.what() + "\n";
        return false;
    }
    // Set ahead of the checks so that each early return below carries 2; only the end of the
    // function puts it back to 0.
    exitCode = 2;
    if (!signal.empty() && !findSignal(signal, o.signal)) {
        text = "lumivector-chart: no test signal named '" + signal + "'\n";
        return false;
    }
    if (!size.empty() && !parseSize(size, o.width, o.height)) {
        text = "lumivector-chart: --size takes WxH, each 1 to 16384, not '" + size + "'\n";
        return false;
    }
    // 0 is the record's default and leaves the signal path its own sample count, so it skips the
    // range check.
    if (o.samples != 0 && !acceptSampleCount(o.samples)) {
        text = "lumivector-chart: --samples takes 1 to " + std::to_string(maxSampleCount) + "\n";
        return false;
    }
    if (!normalize.empty()) {
        if (normalize == "on" || normalize == "1")
            o.normalize = 1;
        else if (normalize == "off" || normalize == "0")
            o.normalize = 0;
        else {
            text = "lumivector-chart: --normalize takes on or off\n";
            return false;
        }
    }
    // The default -1.0 is exact in a double, so this comparison tells an untouched value from one
    // to be checked.
    if (o.smoothing != -1.0) {
        if (!acceptSmoothing(o.smoothing)) {
            text = "lumivector-chart: --smooth takes a number, 0 to 1\n";
            return false;
        }
        o.smoothing = clampSmoothing(o.smoothing);
    }
    if (!chart.empty() && !parseChart(chart, o.chart)) {
        text = "lumivector-chart: no chart named '" + chart + "'\n";
        return false;
    }
    exitCode = 0;
    return true;
}
