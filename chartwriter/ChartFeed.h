// The pictures of a moment, taken through the effect's own signal path as its display takes them:
// the source fed in host blocks from a lead before the moment, then the latest whole picture worked
// up to the stage a chart needs.
#pragma once

#include <string>

#include "chartwriter/ChartOptions.h"
#include "effect/dsp/SignalPath.h"
#include "effect/settings/ChartType.h"
#include "scopehost/audio/SampleSource.h"

// Opens the WAV file of the options, or the test signal; false with a message.
struct ChartSource {
    SampleSource source;
    struct FileReader* file = nullptr;
    WavStream wav;
    ChartSource() = default;
    ~ChartSource();
    ChartSource(const ChartSource&) = delete;
    ChartSource& operator=(const ChartSource&) = delete;
};
bool openChartSource(const ChartOptions& options, ChartSource& source, std::string& error);

// The moment chart is pictured at.
double chartMoment(const ChartOptions& options, ChartType chart);

// Feeds path (allocated, with its settings) from the source up to seconds, then shows the latest
// picture at the chart's stage.
void feedToMoment(SignalPath& path, SampleSource& source, double seconds, ChartType chart);
