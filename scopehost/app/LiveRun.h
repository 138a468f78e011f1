// The live run: the effect's window on a real display, fed until the user closes it. Main
// thread. Under the null graphics driver it runs just the same, unseen.
#pragma once

#include "scopehost/app/HostSession.h"
#include "scopehost/hostlib/AudioFeeder.h"

// Runs until the window is closed, Ctrl+C, or options.seconds (when above 0). Returns 0, or 1
// with a one-line reason on stderr when playback cannot start.
int runLive(HostSession& session, AudioFeeder& feeder, const HostOptions& options);
