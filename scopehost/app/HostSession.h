// One loaded effect as the host holds it: the module, the instance with its callback answers,
// the properties it registered, and the gate that keeps process out of the display copy.
// Main thread (it creates the effect, so it owns the effect's windows and timer).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scopehost/app/Options.h"
#include "scopehost/hostlib/EffectModule.h"
#include "scopehost/hostlib/HostCallbacks.h"
#include "scopehost/hostlib/ProcessGate.h"
#include "scopehost/hostlib/PropertyList.h"

struct HostSession {
    HostSession() = default;
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    bool verbose = false;
    hostlib::EffectModule module;
    hostlib::HostCallbacks callbacks; // its hooks point back into this session
    ProcessGate gate;
    void* effect = nullptr;
    HWND window = nullptr;
    int32_t sampleFormat = 1;
    std::vector<HostProperty> properties; // by registration order
    char effectName[13] = {0};
};

// Opens the module, reads ZRMOKSDefProps, creates the effect with LoadEffect (answering its
// queries from the options) and decodes what registerProperties announces. False with a
// one-line reason: a missing module, one without the exports, no effect, unreadable records.
bool openSession(HostSession& session, const HostOptions& options, std::string& error);

// Each "NAME=VALUE" through setParameter, in order, as a host restoring a project does.
// Stops at the first one the properties refuse.
bool applySettings(HostSession& session, const std::vector<std::string>& settings, std::string& error);

// getParameter of one property, described as a user would name the value.
std::string currentValue(HostSession& session, const HostProperty& property);

// UnLoadEffect (if an effect exists) and the module released.
void closeSession(HostSession& session);

// The host's name for a callback code, for printing.
const char* callbackName(int32_t code);

struct AudioFeeder;

// Shows the effect's window as a host does, calls start and starts the audio thread.
bool startPlayback(HostSession& session, AudioFeeder& feeder, std::string& error);
// Stops the audio thread first, so that no process call can follow stop, then calls stop.
void stopPlayback(HostSession& session, AudioFeeder& feeder);

// The --list-properties report: one line per property by index, with its current value.
void printProperties(HostSession& session, std::FILE* out);
