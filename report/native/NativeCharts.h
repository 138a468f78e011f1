// The four charts of each moment, painted natively: null until a painter is built in, and then the
// report goes on without charts and says so.
#pragma once

#include "report/ReportJob.h"

PaintCharts nativeChartPainter();
