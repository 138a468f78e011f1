// The scope host: loads an effect module the way an audio host does and drives it.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/HostCallback.h"
#include "tools/host/Options.h"
#include "tools/host/SlotTour.h"
#include "tools/hostlib/EffectModule.h"
#include "tools/hostlib/HostCallbacks.h"

namespace {

const char* codeName(int32_t code) {
    switch (code) {
    case queryBlockLength: return "queryBlockLength";
    case querySampleFormat: return "querySampleFormat";
    case registerProperty: return "registerProperty";
    case settingChanged: return "settingChanged";
    case displayBegin: return "displayBegin";
    case displayEnd: return "displayEnd";
    default: return "code";
    }
}

void printCallbacks(const hostlib::HostCallbacks& callbacks, std::FILE* out) {
    for (const auto& r : callbacks.records())
        std::fprintf(out, "  callback %-18s code %3d  a %d  b %d  effect %p\n", codeName(r.code), r.code, r.a, r.b,
                     r.effect);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    HostOptions options;
    std::string error;
    if (!parseHostOptions(args, options, error)) {
        std::fprintf(stderr, "lumivector-host: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }

    hostlib::EffectModule module;
    if (!module.open(options.modulePath, error)) {
        std::fprintf(stderr, "lumivector-host: %s\n", error.c_str());
        return 1;
    }

    char name[13] = {0};
    int32_t code = 0;
    DefaultProps props;
    props.hostWord = 0;
    module.defProps(name, &code, &props);
    std::printf("module   %s\n", options.modulePath.c_str());
    std::printf("effect   \"%s\", code %d\n", name, code);
    std::printf("defaults %d %d (host word %d) %d %d\n", props.inputs, props.outputs, props.hostWord, props.word12,
                props.word16);

    hostlib::HostCallbacks callbacks;
    callbacks.blockLength = options.blockLength;
    callbacks.blockLength1 = options.blockLength;
    callbacks.sampleFormat = options.sampleFormat;
    void* effect = hostlib::loadEffectWith(module, callbacks, 0x1234, nullptr);
    if (!effect) {
        std::fprintf(stderr, "lumivector-host: LoadEffect gave no effect\n");
        return 1;
    }
    std::printf("instance %p\n", effect);
    printCallbacks(callbacks, stdout);
    callbacks.clear();

    std::printf("slots\n");
    runSlotTour(effect, stdout);
    printCallbacks(callbacks, stdout);

    int32_t unloaded = hostlib::unloadEffectWith(module, effect);
    std::printf("UnLoadEffect -> %d\n", unloaded);
    return 0;
}
