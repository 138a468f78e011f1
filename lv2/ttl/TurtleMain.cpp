// lumivector-ttl DIR [--ui]: writes the bundle's manifest.ttl and lumivector.ttl into DIR, and
// with --ui lumivector_ui.ttl and the UI's entry in the manifest. Each file is written whole under
// a temporary name and renamed.
#include <cstdio>
#include <cstring>
#include <string>

#include "lv2/ttl/Turtle.h"

namespace {

bool writeWhole(const std::string& path, const std::string& text) {
    const std::string part = path + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "lumivector-ttl: cannot write %s\n", part.c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written || std::rename(part.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "lumivector-ttl: cannot write %s\n", path.c_str());
        std::remove(part.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--ui") != 0)) {
        std::fprintf(stderr, "usage: lumivector-ttl DIR [--ui]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool withUi = argc == 3;
    bool ok = writeWhole(dir + "/lumivector.ttl", pluginTurtle());
    if (withUi) ok = writeWhole(dir + "/lumivector_ui.ttl", uiTurtle()) && ok;
    ok = ok && writeWhole(dir + "/manifest.ttl", manifestTurtle(withUi));
    return ok ? 0 : 1;
}
