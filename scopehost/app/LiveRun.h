// The live run: the effect's window on a real display, fed until the user closes it. Main
// thread. Under the null graphics driver it runs just the same, unseen.
#pragma once

#include "scopehost/app/HostSession.h"
#include "scopehost/hostlib/AudioFeeder.h"

#include <string>

// The exit code of a run ended by Ctrl+C, as a shell reports a program ended by SIGINT.
const int exitInterrupted = 130;

// The window's title: what plays, then the product: "take3.wav — Lumivector" for a file (its
// name without the folder), "demo — Lumivector" for a test signal. UTF-8.
std::string liveWindowTitle(const HostOptions& options);

// Runs until the window is closed, Ctrl+C, or options.seconds (when above 0). The "running live"
// line comes once the first picture is on the screen. Returns 0, exitInterrupted after Ctrl+C,
// or 1 with a one-line reason on stderr when playback cannot start.
int runLive(HostSession& session, AudioFeeder& feeder, const HostOptions& options);
