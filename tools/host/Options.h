// Command line of the scope host.
#pragma once

#include <string>
#include <vector>

struct HostOptions {
    std::string modulePath;      // default: Lumivector.dll beside the host
    bool tour = false;           // call every slot once and print what comes back
    bool verbose = false;
    bool help = false;
    int blockLength = 512;
    int sampleFormat = 1;        // 2: 32-bit integer samples
};

// false with a one-line message for an unknown or malformed argument.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error);
std::string hostUsage();
std::string defaultModulePath();
