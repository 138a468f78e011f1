// Command line of the scope host.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scopehost/app/OptionRecord.h"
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
    std::string modulePath; // empty: Lumivector.dll beside the host (its caller decides); UTF-8
    HostMode mode = headlessMode;
    bool verbose = false;
    bool help = false;
    bool listOptions = false; // --list-options: print the option table and exit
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
    double seconds = 0.0; // live mode: stop after this long (above 0); 0 runs until the window closes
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

// Every option the host takes, the report's included, in the order --help shows them.
const std::vector<OptionRecord>& optionTable();
// The option table's entry for a name or alias as typed ("--at", "-h"); nullptr for none.
const OptionRecord* findOption(const std::string& name);

// false with a one-line message for an unknown, malformed or contradictory argument. Leaves
// modulePath empty where none is given.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error);
std::string hostUsage();
// The column where --help's explanations start.
const size_t helpColumn = 22;
// One option's lines in a usage text: its name and value, then its help from column on.
std::string optionHelp(const OptionRecord& entry, size_t column = helpColumn);
// --list-options: one line per option, its name, a tab, then "value" or "flag" (no aliases:
// every line starts with "--").
std::string optionList();
