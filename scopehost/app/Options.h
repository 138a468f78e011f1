// Command line of the scope host.
#pragma once

#include <string>
#include <vector>

#include "scopehost/app/ReportOptions.h"
#include "scopehost/audio/TestSignals.h"

enum HostMode {
    headlessMode,       // feed, picture the four charts into snapshotDir, exit
    liveMode,           // show the window and run until it is closed
    tourMode,           // call every slot once and print what comes back
    listPropertiesMode, // print the four properties and exit
    versionMode,        // print the module's version and exit
};

struct HostOptions {
    std::string modulePath; // default: Lumivector.dll beside the host; paths are UTF-8
    HostMode mode = headlessMode;
    bool verbose = false;
    bool help = false;
    int blockLength = 512;
    int sampleFormat = 1; // 2: 32-bit integer samples
    std::string wavPath;  // empty: the test signal below
    SignalKind signal = demoSignal;
    double signalRate = 44100.0;
    std::vector<std::string> settings; // --set NAME=VALUE, in order
    std::string snapshotDir = "snapshots";
    std::string namePrefix; // --name: the pictures are <prefix>-<chart>.png
    double at = -1.0;       // --at: every chart at this moment; below 0 the default moments
    int pictureWidth = 0;   // --size: the client area pictured; 0 keeps the window's size
    int pictureHeight = 0;
    double seconds = 0.0; // live mode: stop after this long; 0 runs until the window closes
    ReportOptions report;
    std::string wavLabel;                // --source-name: the name shown for wavPath, "" for itself
    std::vector<std::string> moreFiles;  // with --report: files (or folders) after the first
    std::vector<std::string> moreLabels; // their --source-name, "" for none
    bool quiet = false;                  // one file of many: only its progress and verdict lines
};

// The name to show for the file: what --source-name gave, else the path as typed.
inline const std::string& shownWavName(const HostOptions& o) {
    return o.wavLabel.empty() ? o.wavPath : o.wavLabel;
}

// false with a one-line message for an unknown, malformed or contradictory argument.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error);
std::string hostUsage();
