// The phase report's timeline as a PNG: the shared drawing (report/TimelineDrawing) on GDI+ into a
// bitmap, saved with its PNG encoder. Main thread, inside a GdiplusScope.
#pragma once

#include <string>

#include "report/TimelineDrawing.h"
#include "scopehost/report/PhaseReport.h"
#include "scopehost/report/PhaseTimeline.h"

// `title` heads the picture. Written whole; with `keptPart` the part stays for the caller to
// commit (see saveClientPng). False with a one-line reason.
bool writeTimelinePng(const PhaseTimeline& timeline, const PhaseReport& report, const std::string& title,
                      const std::string& path, std::string& error, std::string* keptPart = nullptr);
