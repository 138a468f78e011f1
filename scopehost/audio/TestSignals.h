// Built-in stereo test signals, each showing one thing a phase scope is for. Samples are at
// full scale 1; a signal is a pure function of its sample position, so it can be sought and
// replayed exactly.
#pragma once

#include <cstdint>
#include <string>

enum SignalKind : int {
    centreSignal,    // one source on both channels: L = R
    wideSignal,      // two independent noises: no correlation
    antiphaseSignal, // one source, right inverted: L = -R
    panSignal,       // one source panned from left to right, over and over
    demoSignal,      // the parts demoParts in turn
};

const int signalKindCount = 5;

// Seconds of one left-to-right sweep of panSignal, and of each part of demoSignal.
const double panSweepSeconds = 4.0;
const double demoPartSeconds = 4.0;
// The demo's order puts on each chart, taken in turn, what it shows best.
const SignalKind demoParts[4] = {centreSignal, antiphaseSignal, wideSignal, panSignal};

struct TestSignal {
    SignalKind kind = centreSignal;
    double sampleRate = 44100.0;
    int64_t position = 0; // next sample to render
};

// Each kind once: the name used on the command line and a line saying what it is.
struct SignalInfo {
    SignalKind kind;
    const char* name;
    const char* description;
};
const SignalInfo signalTable[signalKindCount] = {
    {centreSignal, "centre", "one tone on both channels (mono, a centre source)"},
    {wideSignal, "wide", "independent noise on each channel (wide, decorrelated)"},
    {antiphaseSignal, "antiphase", "one tone, the right channel inverted (out of phase)"},
    {panSignal, "pan", "one tone panned from left to right every 4 s"},
    {demoSignal, "demo", "centre, antiphase, wide and pan in turn, 4 s each"},
};

// The table's entry of a kind (null for none), its name ("" for none) and its line.
const SignalInfo* signalInfo(SignalKind kind);
const char* signalName(SignalKind kind);
const char* signalDescription(SignalKind kind);
// Also takes "center", "mono", "out-of-phase" and any letter case. False for anything else.
bool findSignal(const std::string& name, SignalKind& kind);

// Renders n samples per channel from s.position on and moves on by n.
void renderTestSignal(TestSignal& s, double* left, double* right, int n);
