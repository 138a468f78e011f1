// The four charts of each of a report's moments, drawn natively: the effect's own signal path fed
// from the recording (any format the report reads) from a lead before the moment, as a freshly
// started effect pictures it, then the chart description's Cairo painter (graph/cairo), with a
// strip of two lines under each chart naming the file and the moment.
#pragma once

#include "report/ReportJob.h"

PaintCharts nativeChartPainter();
