/*
 * Hosts one effect as an audio program would, through its slots and callbacks. load fills in the
 * host's answers and obtains the effect; getters and setters then call its slots, and what the
 * effect reports returns through onCallback, which counts setting changes and checks the display
 * brackets. Tests wait with waitForPictures and then take the chart's pixels with picture. The
 * slot calls for starting, stopping and parameters pass the effect pointer on unchecked, so load
 * must have succeeded first.
 */
#include "tests/wine/validate/ValidatorInstance.h"

#include <cstring>
#include <map>

#include "abi/HostCallback.h"
#include "scopehost/hostlib/SlotCall.h"
#include "tests/wine/validate/ValidatorFixture.h"

using hostlib::callSlot;

namespace {

const char chartClass[] = "ZR_MYGRAPH2D_Lumivector";

// Carries the search terms into findChild and the result out, through the one LPARAM that
// EnumChildWindows passes along.
struct ChildSearch {
    const char* className;
    bool visibleOnly;
    int skip;
    HWND found;
};

BOOL CALLBACK findChild(HWND child, LPARAM param) {
    auto* s = reinterpret_cast<ChildSearch*>(param);
    char name[64] = {0};
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, s->className) != 0) return TRUE;
    if (s->visibleOnly && !IsWindowVisible(child)) return TRUE;
    // Counts down over the matches only: with skip 1 the first match is passed over and the second
    // is found. Returning FALSE below ends the enumeration.
    if (s->skip-- > 0) return TRUE;
    s->found = child;
    return FALSE;
}

} // namespace

bool operator==(const EffectState& a, const EffectState& b) {
    // The smoothing is compared byte by byte, as a round trip must keep each bit: 0.0 and -0.0
    // count as different, and a NaN equals one with the same bits.
    return a.samples == b.samples && a.normalize == b.normalize && a.chartType == b.chartType &&
           std::memcmp(&a.smooth, &b.smooth, sizeof(double)) == 0;
}

std::string describeState(const EffectState& s) {
    char text[120];
    // Seventeen significant digits tell any two different doubles apart, so a mismatch is visible
    // in the message.
    std::snprintf(text, sizeof text, "Samples %d, Normalize %d, Smooth %.17g, Chart Type %d", s.samples,
                  s.normalize, s.smooth, s.chartType);
    return text;
}

ValidatorInstance::ValidatorInstance(hostlib::EffectModule& module) : module(module) {
    callbacks.keepLog = false;
    // The callback holds this object's address, so the instance must stay where it was built.
    callbacks.observe = [this](const hostlib::CallbackRecord& r) { onCallback(r); };
}

ValidatorInstance::~ValidatorInstance() {
    unload();
}

void ValidatorInstance::onCallback(const hostlib::CallbackRecord& r) {
    // The range check keeps an unexpected index from writing outside the four counters.
    if (r.code == settingChanged && r.a >= 0 && r.a < 4) ++changes[r.a];
    if (r.code == displayBegin) {
        // A bracket must open on the thread that called load and with no other open; otherwise it
        // is counted as faulty but still followed.
        if (GetCurrentThreadId() != ownerThread || open.load() != 0) ++faultyBrackets;
        ++open;
        gate.beginDisplay();
    } else if (r.code == displayEnd) {
        if (open.load() != 1) ++faultyBrackets;
        // A stray end is counted as faulty above and must not take the count below zero, or later
        // brackets would be misjudged.
        if (open.load() > 0) --open;
        gate.endDisplay();
        ++displayEnds;
    }
}

bool ValidatorInstance::load(int32_t blockLength, int32_t sampleFormat) {
    unload();
    // Set before the effect is created, since callbacks may arrive while it loads.
    ownerThread = GetCurrentThreadId();
    callbacks.blockLength = blockLength;
    callbacks.blockLength1 = blockLength;
    callbacks.sampleFormat = sampleFormat;
    fullScale = fullScaleOf(sampleFormat);
    effect = hostlib::loadEffectWith(module, callbacks, 7, nullptr);
    return effect != nullptr;
}

void ValidatorInstance::unload() {
    // Makes a second unload harmless, as when the destructor follows an explicit one.
    if (!effect) return;
    gate.close();
    hostlib::unloadEffectWith(module, effect);
    effect = nullptr;
}

HWND ValidatorInstance::window() const {
    return effect ? callSlot<HWND>(effect, hostlib::slotGetWindow) : nullptr;
}

HWND ValidatorInstance::chartWindow() const {
    // Only a visible chart counts, and IsWindowVisible considers the parents too, so a hidden
    // instance yields null.
    ChildSearch s{chartClass, true, 0, nullptr};
    if (HWND w = window()) EnumChildWindows(w, &findChild, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND ValidatorInstance::childOfClass(const char* className, int nth) const {
    ChildSearch s{className, false, nth, nullptr};
    if (HWND w = window()) EnumChildWindows(w, &findChild, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

void ValidatorInstance::show() {
    ShowWindow(window(), SW_SHOWNOACTIVATE);
    UpdateWindow(window());
    pumpMessages();
}

void ValidatorInstance::start() {
    callSlot<void>(effect, hostlib::slotStart);
}

void ValidatorInstance::stop() {
    callSlot<void>(effect, hostlib::slotStop);
}

void ValidatorInstance::announceBlockLength(int32_t length) {
    callSlot<void>(effect, hostlib::slotSetBlockLength, length, 1);
    callSlot<void>(effect, hostlib::slotSetBlockLength1, length, 1);
}

std::vector<HostProperty> ValidatorInstance::properties() {
    std::vector<HostProperty> out;
    std::vector<std::vector<uint8_t>> payloads;
    std::mutex m;
    auto previous = callbacks.observe;
    // Listens in for the length of one call and passes each record on, so that the usual counting
    // continues.
    callbacks.observe = [&](const hostlib::CallbackRecord& r) {
        if (r.code == registerProperty) {
            std::lock_guard<std::mutex> hold(m);
            payloads.push_back(r.payload);
        }
        previous(r);
    };
    callSlot<void>(effect, hostlib::slotRegisterProperties);
    // Must be put back before returning, because the temporary callback refers to locals of this
    // method.
    callbacks.observe = previous;
    for (const auto& p : payloads) {
        HostProperty property;
        std::string error;
        // A payload that cannot be decoded is dropped, so the caller sees it as a missing
        // property.
        if (decodeProperty(p, property, error)) out.push_back(property);
    }
    return out;
}

int32_t ValidatorInstance::getInt(int32_t index, int32_t* answer) const {
    // An unlikely start value, which comes back unchanged if the effect writes nothing.
    int32_t v = -77777;
    const int32_t a = callSlot<int32_t>(effect, hostlib::slotGetParameter, index, static_cast<void*>(&v));
    if (answer) *answer = a;
    return v;
}

double ValidatorInstance::getDouble(int32_t index, int32_t* answer) const {
    double v = -77777.0;
    const int32_t a = callSlot<int32_t>(effect, hostlib::slotGetParameter, index, static_cast<void*>(&v));
    if (answer) *answer = a;
    return v;
}

void ValidatorInstance::setInt(int32_t index, int32_t value) const {
    callSlot<void>(effect, hostlib::slotSetParameter, index, static_cast<void*>(&value), 0);
}

void ValidatorInstance::setDouble(int32_t index, double value) const {
    callSlot<void>(effect, hostlib::slotSetParameter, index, static_cast<void*>(&value), 0);
}

EffectState ValidatorInstance::readState() const {
    return {getInt(0), getInt(1), getDouble(2), getInt(3)};
}

void ValidatorInstance::writeState(const EffectState& s) const {
    setInt(0, s.samples);
    setInt(1, s.normalize);
    setDouble(2, s.smooth);
    setInt(3, s.chartType);
}

bool ValidatorInstance::waitForPictures(int pictures, int timeoutMs) {
    // Counted from now on, so pictures finished before the call do not satisfy the wait.
    const uint64_t target = refreshes() + static_cast<uint64_t>(pictures);
    if (!pumpUntil([&] { return refreshes() >= target; }, timeoutMs)) return false;
    if (HWND chart = chartWindow()) UpdateWindow(chart);
    pumpMessages();
    return true;
}

PixelImage ValidatorInstance::picture() const {
    HWND chart = chartWindow();
    // Without a visible chart the caller gets an empty image.
    if (!chart) return PixelImage();
    // Above the other instances' windows, so that the screen shows all of this chart.
    SetWindowPos(window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Repaints at once, before the grab, so that no outdated pixels are read.
    RedrawWindow(chart, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return grabWindow(chart);
}

int differingPixels(const PixelImage& a, const PixelImage& b) {
    // Kept apart from 0, which means alike. Two empty images have equal sizes and also give 0, so
    // callers check the size as well.
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        n += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
    return n;
}

// Takes the most frequent colour as the background and counts the rest: of 100 pixels with 90
// alike, 10 are drawn. An empty image gives 0.
int drawnPixels(const PixelImage& image) {
    std::map<uint32_t, int> counts;
    for (uint32_t p : image.pixels)
        ++counts[p & 0xFFFFFF];
    int most = 0;
    for (const auto& c : counts)
        most = std::max(most, c.second);
    return static_cast<int>(image.pixels.size()) - most;
}
