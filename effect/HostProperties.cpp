// The four settings as host properties, and the apply operations shared with the panel.
#include <cstring>

#include "effect/ComboEntries.h"
#include "effect/PlugIn.h"
#include "effect/settings/PropertyDescriptions.h"
#include "effect/settings/SettingsRules.h"
#include "graph/ZRGraph2D.h"

namespace {

HostAddress addressOf(const void* p) {
    return static_cast<HostAddress>(reinterpret_cast<uintptr_t>(p));
}

// The narrowing keeps the whole address where pointers are 32 bits wide, which is what this
// argument relies on.
int32_t hostAddressArgument(const void* p) {
    return static_cast<int32_t>(addressOf(p));
}

} // namespace

// Describes each setting in a record of its own and passes the record's address to the host. Each
// record gets the address of its range, switch or choice part in host form, so those locals must
// stay in scope until callHost returns.
void PlugIn::registerProperties() {
    // The records live only for each call; the host copies what it keeps.
    {
        PropertyInfo info{};
        RangeInfo range{};
        fillSmoothProperty(info, range, addressOf(&range));
        callHost(registerProperty, 1, hostAddressArgument(&info));
    }
    {
        PropertyInfo info{};
        SwitchInfo sw{};
        fillNormalizeProperty(info, sw, addressOf(&sw));
        callHost(registerProperty, 1, hostAddressArgument(&info));
    }
    {
        PropertyInfo info{};
        ChoiceInfo choice{};
        ChoiceEntry entries[offeredSampleCountCount];
        HostAddress values[offeredSampleCountCount];
        // These addresses point into a member array, so unlike the local records they stay valid
        // as long as the effect lives. The table must hold at least offeredSampleCountCount
        // values.
        for (int i = 0; i < offeredSampleCountCount; ++i)
            values[i] = addressOf(&sampleCountTable[i]);
        fillSamplesProperty(info, choice, entries, addressOf(&choice), addressOf(entries), values);
        callHost(registerProperty, 1, hostAddressArgument(&info));
    }
    {
        PropertyInfo info{};
        ChoiceInfo choice{};
        ChoiceEntry entries[chartTypeCount];
        HostAddress values[chartTypeCount];
        for (int i = 0; i < chartTypeCount; ++i)
            values[i] = addressOf(&chartTypeTable[i]);
        fillChartTypeProperty(info, choice, entries, addressOf(&choice), addressOf(entries), values);
        callHost(registerProperty, 1, hostAddressArgument(&info));
    }
}

// The index decides the type behind value: a double for smoothing, an int32_t for the other three.
// Answers 1 when it has written, and 0 for a null pointer or an unknown index, leaving the target
// untouched. It reads the settings on the calling thread, with no message to the dialog.
int32_t PlugIn::getParameter(int32_t index, void* value) {
    if (!value) return 0;
    switch (index) {
    case samplesProperty:
        *static_cast<int32_t*>(value) = signal.sampleCount.load();
        return 1;
    case normalizeProperty:
        *static_cast<int32_t*>(value) = signal.normalize;
        return 1;
    case smoothProperty:
        *static_cast<double*>(value) = signal.smoothing;
        return 1;
    case chartTypeProperty:
        *static_cast<int32_t*>(value) = chartType.load();
        return 1;
    default:
        return 0;
    }
}

void PlugIn::setParameter(int32_t index, void* value, int32_t word) {
    // Tested before the change of thread, so a bad index or null pointer never costs a message.
    // The bound relies on chartTypeProperty being the highest index.
    if (!value || index < 0 || index > chartTypeProperty) return;
    if (!onDialogThread()) {
        // The controls and graphs belong to the dialog's thread; the value outlives a sent message.
        sendToDialog(panelRunSetParameter, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(value));
        return;
    }
    (void)word;
    // The pointer is read with the same types that getParameter writes.
    switch (index) {
    case samplesProperty:
        applySampleCount(*static_cast<const int32_t*>(value));
        break;
    case normalizeProperty:
        applyNormalize(*static_cast<const int32_t*>(value));
        break;
    case smoothProperty:
        applySmoothing(*static_cast<const double*>(value));
        break;
    case chartTypeProperty:
        applyChartType(*static_cast<const int32_t*>(value));
        break;
    }
}

// Works on a local copy and stores it only when stepSmoothing accepts the step and the result
// differs. It touches no control itself, so it does not move to the dialog's thread.
int32_t PlugIn::stepParameter(int32_t index, int32_t p, int32_t q, double* value) {
    if (!value) return 0;
    double smoothing = signal.smoothing;
    if (!stepSmoothing(index, p, q, *value, smoothing)) return 0;
    if (smoothing != signal.smoothing) setSmoothing(signal, smoothing);
    return 1;
}

void PlugIn::applySampleCount(int32_t n) {
    if (!acceptSampleCount(n) || n == signal.sampleCount) return;
    // Stored before the buffers are rebuilt: allocateBuffers receives only the signal and has to
    // find the new count there.
    signal.sampleCount.store(n);
    // Stopped, the buffers wait for the next start; running, the new ones replace the old in one
    // swap, so process skips at most the block that meets it.
    if (active == 1)
        allocateDisplay();
    else
        releaseDisplay();
    showSampleCount(samplesCombo, n);
    // Comes last, so a host that answers by calling getParameter already reads the new count.
    notifyHost(settingSampleCount);
}

void PlugIn::applySmoothing(double v) {
    if (!acceptSmoothing(v) || v == signal.smoothing) return;
    // From here on the clamped value counts: it is what gets stored, compared with zero and shown
    // in the box.
    const double s = clampSmoothing(v);
    setSmoothing(signal, s);
    if (s == 0.0) clearSmoothingHistory(signal); // smoothing restarts from silence
    if (smoothingEdit) {
        char text[32];
        formatSmoothing(text, sizeof(text), s);
        SetWindowTextA(smoothingEdit, text);
    }
    notifyHost(settingSmoothing);
}

// Serves both directions. After a click the check box has already toggled itself and BM_SETCHECK
// repeats its state; after a host call it moves the mark. BM_SETCHECK raises no BN_CLICKED, so the
// change does not come back through onPanelCommand.
void PlugIn::applyNormalize(int32_t value) {
    if (value == signal.normalize) return;
    setNormalize(signal, value);
    if (normalizeButton) SendMessageA(normalizeButton, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    notifyHost(settingNormalize);
}
