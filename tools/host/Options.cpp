#include "tools/host/Options.h"

#include <windows.h>

#include <cstdlib>

namespace {

bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != 0 || v < -2147483647L || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

std::string defaultModulePath() {
    char path[MAX_PATH] = {0};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    size_t slash = dir.find_last_of("\\/");
    dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
    return dir + "Lumivector.dll";
}

std::string hostUsage() {
    return "usage: lumivector-host [--module PATH] [--tour] [--block-length N] [--sample-format 16|32] "
           "[--verbose]\n"
           "  --module PATH       the effect module to load (default: Lumivector.dll beside this program)\n"
           "  --tour              call every slot of the effect once and print the answers\n"
           "  --block-length N    samples per block the host announces (default 512)\n"
           "  --sample-format F   16 or 32: the integer scale the host feeds (default 16)\n"
           "  --verbose           print every host callback as it arrives\n";
}

bool parseHostOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--module") {
            if (!value(options.modulePath)) return false;
        } else if (a == "--tour") {
            options.tour = true;
        } else if (a == "--verbose" || a == "-v") {
            options.verbose = true;
        } else if (a == "--block-length") {
            if (!value(v)) return false;
            if (!parseInt(v, options.blockLength) || options.blockLength < 0 || options.blockLength > 65536) {
                error = "--block-length takes a whole number from 0 to 65536, not '" + v + "'";
                return false;
            }
        } else if (a == "--sample-format") {
            if (!value(v)) return false;
            if (v == "16") options.sampleFormat = 1;
            else if (v == "32") options.sampleFormat = 2;
            else {
                error = "--sample-format takes 16 or 32, not '" + v + "'";
                return false;
            }
        } else {
            error = "unknown argument '" + a + "' (try --help)";
            return false;
        }
    }
    if (options.modulePath.empty()) options.modulePath = defaultModulePath();
    return true;
}
