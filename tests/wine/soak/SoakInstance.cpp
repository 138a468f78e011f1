/*
 * Loads an effect, answers its display callbacks and reads its internals for the checks. The two
 * display codes become a lock held across separate callbacks: begin takes the process gate, end
 * releases it, and both must arrive on the thread that called load. The enter and leave functions
 * count calls in progress for whoever retires the instance.
 */
#include "tests/wine/soak/SoakInstance.h"

#include <cmath>

#include "abi/HostCallback.h"
#include "effect/PlugIn.h"
#include "graph/ZRGraph2D.h"
#include "scopehost/hostlib/SlotCall.h"

namespace {

// The void pointer must first become the ZREffect* it stands for; casting straight to PlugIn would
// skip any base offset adjustment.
PlugIn* plugIn(void* effect) {
    return static_cast<PlugIn*>(static_cast<ZREffect*>(effect));
}

bool finite(const double* values, int n) {
    if (!values) return true;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

} // namespace

SoakInstance::SoakInstance() {
    callbacks.observe = [this](const hostlib::CallbackRecord& r) { onCallback(r); };
}

void SoakInstance::onCallback(const hostlib::CallbackRecord& r) {
    if (r.code != displayBegin && r.code != displayEnd) return;
    if (GetCurrentThreadId() != dialogThread) {
        ++bracketFaults; // a bracket from another thread would unlock a gate it does not hold
        return;
    }
    if (r.code == displayBegin) {
        // Locking a std::mutex the thread already holds is undefined, so a nested begin is counted
        // and dropped.
        if (bracketOpen) {
            ++bracketFaults;
            return;
        }
        ++displayWaiting;
        processGate.lock();
        --displayWaiting;
        bracketOpen = true;
        ++brackets;
    } else {
        if (!bracketOpen) {
            ++bracketFaults;
            return;
        }
        bracketOpen = false;
        processGate.unlock();
    }
}

bool SoakInstance::load(hostlib::EffectModule& module, int32_t blockLength, int32_t sampleFormat) {
    // The thread and the host's answers are set first because the effect may call back while it
    // loads. The generation rises only after success.
    dialogThread = GetCurrentThreadId();
    bracketOpen = false;
    blockLengthAnswer = blockLength;
    callbacks.blockLength = blockLength;
    callbacks.blockLength1 = blockLength;
    callbacks.sampleFormat = sampleFormat;
    callbacks.clear();
    effect = hostlib::loadEffectWith(module, callbacks, 7, nullptr);
    if (!effect) return false;
    sampleCount = 1024;
    ++generation;
    minimised = false;
    hostlib::callSlot<void>(effect, hostlib::slotRegisterProperties);
    ShowWindow(dialog(), SW_SHOW);
    hostlib::callSlot<void>(effect, hostlib::slotStart);
    return true;
}

HWND SoakInstance::dialog() const {
    return effect ? hostlib::callSlot<HWND>(effect, hostlib::slotGetWindow) : nullptr;
}

OwnedHandles SoakInstance::ownedHandles() const {
    // Null members are recorded as they are, since liveHandles skips them. With all four graphs
    // present this gives 17 GDI handles and 10 windows.
    OwnedHandles h;
    if (!effect) return h;
    const PlugIn* p = plugIn(effect);
    h.gdi.push_back(p->controlFont);
    h.windows = {p->dialog,       p->normalizeButton, p->chartTypeCombo,
                 p->samplesCombo, p->smoothingEdit,   p->smoothingLabel};
    const LumivectorGraph* graphs[4] = {p->graphLR, p->graphMS, p->graphLinear, p->graphCircular};
    for (const LumivectorGraph* g : graphs) {
        if (!g) continue;
        h.windows.push_back(g->hwnd);
        h.gdi.insert(h.gdi.end(), {g->backBufferDC, g->gridCacheDC, g->backBufferBitmap, g->gridCacheBitmap});
    }
    return h;
}

bool SoakInstance::picturesFinite() const {
    if (!effect) return true;
    const SignalPath& s = plugIn(effect)->signal;
    const PictureSlot& latest = s.slots[s.history];
    const double* buffers[8] = {s.leftBuffer,  s.rightBuffer,  s.sideBuffer, s.midBuffer,
                                s.angleBuffer, s.radiusBuffer, latest.left,  latest.historyLeft};
    for (const double* b : buffers)
        if (!finite(b, s.bufferLength)) return false;
    return true;
}

bool enterInstance(SoakInstance& s) {
    if (s.retiring.load()) return false;
    // The claim is counted before the second check, so a dialog thread that sets retiring and then
    // reads users either sees this call or is seen by it.
    ++s.users;
    if (s.retiring.load()) { // the dialog thread began retiring it in between
        --s.users;
        return false;
    }
    return true;
}

void leaveInstance(SoakInstance& s) {
    --s.users;
}
