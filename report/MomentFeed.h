// The pictures of a moment as a freshly started effect takes them, for the programs that picture
// a recording without a host: any frame source fed through the effect's own signal path in host
// blocks from a lead before the moment, then the latest whole picture worked up to the stage a
// chart needs. Platform-free.
#pragma once

#include <cstdint>
#include <string>

#include "effect/dsp/SignalPath.h"
#include "effect/settings/ChartType.h"
#include "scopehost/report/SegmentedAnalysis.h"

struct MomentSpan {
    double from = 0;    // seconds: where the feed begins
    int64_t frames = 0; // fed from there
};

// A lead long enough for the smoothing to forget what came before (at the very start, the first
// whole picture, which is what the scope shows); `path` allocated, with its settings.
MomentSpan momentSpan(const SignalPath& path, double rate, double seconds);

// Feeds `frames` of the source, already at the span's start, past its end silence; then shows the
// latest picture at the chart's stage. False with the source's reason.
bool feedMoment(SignalPath& path, FrameSource& source, int64_t frames, ChartType chart, std::string& error);
