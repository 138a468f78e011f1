// The timeline picture on Linux: report/TimelineDrawing onto a Cairo image, saved as a PNG under
// its part name (kept for the report's files stage).
#pragma once

#include <string>

#include "report/ReportJob.h"

bool paintCairoTimeline(const PhaseTimeline& timeline, const PhaseReport& report, const std::string& title,
                        const std::string& path, ReportFile& out, std::string& error);
