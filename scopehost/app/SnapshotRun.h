// The headless run: the source plays, each of the four charts is shown in turn and, after real
// display timer refreshes, pictured into one PNG. Main thread.
#pragma once

#include <string>
#include <vector>

#include "scopehost/app/HostSession.h"
#include "scopehost/hostlib/AudioFeeder.h"

// A picture of a report's set, complete under its part name until the set is put in place.
struct PendingFile {
    std::string part;
    std::string path; // as it will be named, in the folder as the user gave it
    std::string name; // within the folder
    std::string what; // printed after its path, "" for nothing
    int moment = -1;  // the index of its moment
};

// A moment whose four charts the headless run pictures: they are named "<prefix>-<chart>.png"
// ("<chart>.png" for no prefix) and carry `caption` in a strip under the effect's pixels (none
// for no lines).
struct PictureMoment {
    double seconds = 0;
    std::string prefix;
    std::vector<std::string> caption;
};

// How long the pictures wait for the effect to refresh its display after a chart is shown.
const unsigned chartTimeoutMs = 5000;

// Audio fed at least before an --at moment, so that the smoothed picture has settled, and at
// most, so that a heavy smoothing of long pictures at a low rate still ends.
const double minimumLeadSeconds = 1.0;
const double maximumLeadSeconds = 3600.0;
// Without --at, where each chart is pictured: this far into the source (a test signal's part).
const double defaultMomentSeconds = 0.5;

// The charts the effect registers as the "Chart Type" choices, by value.
std::vector<PropertyChoice> chartChoices(const std::vector<HostProperty>& properties);

// The window size whose client area is width x height, for the effect's window.
SIZE windowSizeForClient(HWND window, int width, int height);
// The smallest window the effect allows, as it answers WM_GETMINMAXINFO.
SIZE smallestWindow(HWND window);
// Sizes the window for the pictures; false with a reason below the effect's minimum window or
// beyond what the screen holds.
bool sizeForPictures(HWND window, int width, int height, std::string& error);

// 0 when all four pictures (of each moment) were written, 1 otherwise (with a one-line reason on
// stderr). With `moments` (a report's) the four charts of each, else of --at's moment, else of
// half a second into the source (a test signal's chart k: into its part from 4k s on, fed from
// the part's start). Every moment is fed from a freshly started effect as fast as it takes it,
// as much as its sample count and smoothing need, so each picture is the scope's at that moment.
// A file shorter than one picture, and a smoothing of 1 (which keeps the empty first picture for
// ever), are refused. Each picture is written whole; with `pending` (a report's charts) it stays
// under its part name, listed there, and is not printed.
int runHeadless(HostSession& session, AudioFeeder& feeder, const HostOptions& options,
                std::vector<PendingFile>* pending = nullptr,
                const std::vector<PictureMoment>* moments = nullptr);
