// The headless run: the source plays, each of the four charts is shown in turn and, after real
// display timer refreshes, pictured into one PNG. Main thread.
#pragma once

#include "tools/host/HostSession.h"
#include "tools/hostlib/AudioFeeder.h"

// Timer refreshes waited for per chart, and the least time per chart: over two display
// periods of the effect, so that the picture comes from timer ticks with audio flowing.
const int refreshesPerChart = 3;
const unsigned minimumChartMs = 500;
const unsigned chartTimeoutMs = 5000;

// The picture of chart k is `<snapshotDir>/<chartFileName(k)>`.
const char* chartFileName(int chartType);

// 0 when all four pictures were written, 1 otherwise (with a one-line reason on stderr).
int runHeadless(HostSession& session, AudioFeeder& feeder, const HostOptions& options);
