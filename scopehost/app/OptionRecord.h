// One option of the scope host's command line: the one place its name, whether it takes a
// value, its help and its effect on the options are written. The parser, --help and
// --list-options all read the table of these.
#pragma once

#include <string>

struct HostOptions;

// What the line has named so far, for the rules that look at the whole line.
struct OptionsSeen {
    bool snapshot = false;
    bool seconds = false;
    bool signal = false;
    bool picture = false;
    std::string pictureOption; // the last of --at, --name, --size
    int modes = 0;             // --live, --tour, --list-properties, --version
};

typedef bool (*TakeOption)(const std::string& value, HostOptions& options, OptionsSeen& seen,
                           std::string& error);

struct OptionRecord {
    const char* name;    // "--at"
    const char* alias;   // "-h", or nullptr
    const char* value;   // the value's name in --help ("SECONDS"); nullptr for a flag
    const char* heading; // nullptr, or the --help section that starts with this option
    std::string help;    // its lines in --help, the first beside the name
    TakeOption take;     // the value (empty for a flag) into the options; false with a message
};
