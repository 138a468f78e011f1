// lumivector-chart's command line as a plain record.
#pragma once

#include <string>

#include "scopehost/audio/TestSignals.h"

struct ChartOptions {
    std::string outDir;
    std::string wavPath; // empty: the test signal
    SignalKind signal = demoSignal;
    double at = -1.0;              // below 0: chart k of a signal at its demo part's middle, a file's start
    int width = 488, height = 429; // the module's chart at its window's default size
    int samples = 0;               // 0: the signal path's own defaults
    int normalize = -1;
    double smoothing = -1.0;
    int chart = -1; // one chart only (0..3), or all four
};

// Parses argv; false with a message (or the help text, exitCode 0) in `text`.
bool parseChartOptions(int argc, char** argv, ChartOptions& options, std::string& text, int& exitCode);
