/*
 * Carries one effect through its life: opening loads the module, creates the instance and gathers
 * the properties it announces; settings and values then pass through effect slots, and playback
 * brackets the audio thread with start and stop. The effect's callbacks arrive in observe, which
 * moves the display gate and, in a verbose run, prints them. Settings, listings and callback lines
 * are looked up in the properties decoded at opening, so that comes first. After a failed opening
 * the caller still calls closeSession, which releases whatever had been reached.
 */
#include "scopehost/app/HostSession.h"

#include <algorithm>

#include "abi/HostCallback.h"
#include "abi/PropertyRecords.h"
#include "abi/SettingRecords.h"
#include "scopehost/hostlib/AudioFeeder.h"
#include "scopehost/hostlib/SlotCall.h"
#include "scopehost/hostlib/TextMatch.h"

using hostlib::callSlot;

namespace {

// The pointer leads into s.properties and lasts only as long as that vector is unchanged. While
// the session is still opening the list may be empty, so a null answer is normal and the caller
// prints the bare index.
const HostProperty* propertyWithIndex(const HostSession& s, int32_t index) {
    for (const HostProperty& p : s.properties)
        if (p.index == index) return &p;
    return nullptr;
}

// Runs on whichever thread the effect calls back from; the answers themselves are the
// HostCallbacks fields, set from the options.
void observe(HostSession& s, const hostlib::CallbackRecord& r) {
    switch (r.code) {
    // The gate must follow both display callbacks in quiet runs too; verbose affects printing
    // alone.
    case displayBegin:
        s.gate.beginDisplay();
        return;
    case displayEnd:
        s.gate.endDisplay();
        return;
    case settingChanged:
        if (s.verbose) {
            const HostProperty* p = propertyWithIndex(s, r.a);
            if (p)
                std::printf("callback settingChanged %s (%d) -> %s\n", p->name.c_str(), r.a,
                            currentValue(s, *p).c_str());
            else
                std::printf("callback settingChanged %d\n", r.a);
            std::fflush(stdout);
        }
        return;
    case queryBlockLength:
    case querySampleFormat:
        if (s.verbose) {
            // Repeats the choice behind the answer for the printout: a of 0 takes blockLength,
            // another value takes blockLength1. openSession sets both to the same length.
            const int32_t answer = r.code == querySampleFormat ? s.callbacks.sampleFormat
                                   : r.a == 0                  ? s.callbacks.blockLength
                                                               : s.callbacks.blockLength1;
            std::printf("callback %s (a %d, b %d) -> %d\n", callbackName(r.code), r.a, r.b, answer);
            std::fflush(stdout);
        }
        return;
    case registerProperty:
        if (s.verbose) {
            // Decoded here just for the printed line; openSession decodes its own copy of the
            // payload later.
            HostProperty p;
            std::string error;
            if (decodeProperty(r.payload, p, error))
                std::printf("callback registerProperty %s\n", describeProperty(p).c_str());
            else
                std::printf("callback registerProperty: %s\n", error.c_str());
            std::fflush(stdout);
        }
        return;
    default:
        if (s.verbose) {
            std::printf("callback %s (code %d, a %d, b %d)\n", callbackName(r.code), r.code, r.a, r.b);
            std::fflush(stdout);
        }
        return;
    }
}

} // namespace

const char* callbackName(int32_t code) {
    static const struct {
        int32_t code;
        const char* name;
    } names[] = {
        {queryBlockLength, "queryBlockLength"}, {querySampleFormat, "querySampleFormat"},
        {registerProperty, "registerProperty"}, {settingChanged, "settingChanged"},
        {displayBegin, "displayBegin"},         {displayEnd, "displayEnd"},
        {hostForward129, "forward129"},         {hostForward130, "forward130"},
    };
    for (const auto& n : names)
        if (n.code == code) return n.name;
    return "unknown";
}

bool openSession(HostSession& s, const HostOptions& options, std::string& error) {
    s.verbose = options.verbose;
    if (!s.module.open(options.modulePath, error)) return false;

    int32_t code = 0;
    DefaultProps defaults = {};
    s.module.defProps(s.effectName, &code, &defaults);
    // Ends the name after at most twelve characters, even if the effect filled the whole buffer.
    s.effectName[12] = 0;

    s.sampleFormat = options.sampleFormat;
    s.callbacks.blockLength = options.blockLength;
    s.callbacks.blockLength1 = options.blockLength;
    s.callbacks.sampleFormat = options.sampleFormat;
    s.callbacks.keepLog = false; // runs may last for hours; only registerProperty is kept below
    std::vector<std::vector<uint8_t>> announced;
    // Installed before the effect is created, so callbacks made during loading are seen as well.
    // It refers to the local list, so it has to be replaced or cleared before this function
    // returns.
    s.callbacks.observe = [&s, &announced](const hostlib::CallbackRecord& r) {
        if (r.code == registerProperty) announced.push_back(r.payload);
        observe(s, r);
    };

    s.effect = hostlib::loadEffectWith(s.module, s.callbacks, 0, nullptr);
    if (!s.effect) {
        error = options.modulePath + ": LoadEffect gave no effect";
        s.callbacks.observe = nullptr;
        return false;
    }
    s.window = callSlot<HWND>(s.effect, hostlib::slotGetWindow);
    // The effect answers this call with registerProperty callbacks, whose payloads the observer
    // copies. Decoding waits until the call is over.
    callSlot<void>(s.effect, hostlib::slotRegisterProperties);
    // From here on no record is collected into the local list.
    s.callbacks.observe = [&s](const hostlib::CallbackRecord& r) { observe(s, r); };

    for (const std::vector<uint8_t>& payload : announced) {
        HostProperty p;
        if (!decodeProperty(payload, p, error)) {
            error = "the effect registered an unreadable property: " + error;
            // The effect stays loaded here; closeSession is what unloads it.
            return false;
        }
        // Its list offers seven counts; setParameter takes any count the effect can hold.
        if (sameText(p.name, samplesSetting.hostName) && p.constraint == choiceConstraint) {
            p.alsoWhole = true;
            p.wholeLowest = static_cast<int32_t>(samplesSetting.lower);
            p.wholeHighest = static_cast<int32_t>(samplesSetting.upper);
        }
        s.properties.push_back(p);
    }
    return true;
}

// A refusal at the third setting leaves the first two applied; nothing is rolled back.
bool applySettings(HostSession& s, const std::vector<std::string>& settings, std::string& error) {
    for (const std::string& text : settings) {
        PropertyValue v;
        if (!parsePropertyAssignment(text, s.properties, v, error)) return false;
        // The slot takes an untyped pointer, so it must lead to the member of the property's own
        // type. It points into v, which lives until the end of this pass.
        void* value = v.isDouble ? static_cast<void*>(&v.number) : static_cast<void*>(&v.integer);
        callSlot<void>(s.effect, hostlib::slotSetParameter, v.index, value, 0);
    }
    return true;
}

std::string currentValue(HostSession& s, const HostProperty& p) {
    // Room for either size; the effect writes 4 or 8 bytes by the property's type.
    union {
        int32_t integer;
        double number;
    } value;
    // Clears all eight bytes, so none is left undefined when the effect writes just four.
    value.number = 0.0;
    // An answer other than 1 means no value was delivered, and the union is not read.
    if (callSlot<int32_t>(s.effect, hostlib::slotGetParameter, p.index, static_cast<void*>(&value)) != 1)
        return "(no answer)";
    return p.valueSize == 8 ? describeValue(p, 0, value.number) : describeValue(p, value.integer, 0.0);
}

// The effect goes first, since unloading it runs through the module. The observer stays until that
// is done, so callbacks made while unloading still reach the gate. With no effect the unload is
// skipped, which makes this usable after a failed opening.
void closeSession(HostSession& s) {
    if (s.effect) hostlib::unloadEffectWith(s.module, s.effect);
    s.effect = nullptr;
    s.window = nullptr;
    s.callbacks.observe = nullptr;
    s.module.close();
}

bool startPlayback(HostSession& s, AudioFeeder& feeder, std::string& error) {
    if (!s.window) {
        error = "the effect gave no window (getWindow answered 0)";
        return false;
    }
    ShowWindow(s.window, SW_SHOW);
    UpdateWindow(s.window);
    callSlot<void>(s.effect, hostlib::slotStart);
    // The feeder is filled in completely before its thread starts, as the thread works from these
    // fields. The block length is the one the callbacks report to the effect, so the two agree.
    feeder.effect = s.effect;
    feeder.gate = &s.gate;
    feeder.blockLength = s.callbacks.blockLength;
    feeder.fullScale = hostFullScale(s.sampleFormat);
    if (!startFeeding(feeder, error)) {
        // start has already been called, so a thread that cannot be started is answered with the
        // matching stop.
        callSlot<void>(s.effect, hostlib::slotStop);
        return false;
    }
    return true;
}

void stopPlayback(HostSession& s, AudioFeeder& feeder) {
    stopFeeding(feeder);
    callSlot<void>(s.effect, hostlib::slotStop);
}

void printProperties(HostSession& s, std::FILE* out) {
    // Sorts pointers rather than the properties, which keep their registration order.
    std::vector<const HostProperty*> byIndex;
    for (const HostProperty& p : s.properties)
        byIndex.push_back(&p);
    std::sort(byIndex.begin(), byIndex.end(),
              [](const HostProperty* a, const HostProperty* b) { return a->index < b->index; });
    std::fprintf(out, "properties of \"%s\" (%u)\n", s.effectName, static_cast<unsigned>(byIndex.size()));
    for (const HostProperty* p : byIndex)
        std::fprintf(out, "  %s; now %s\n", describeProperty(*p).c_str(), currentValue(s, *p).c_str());
}
