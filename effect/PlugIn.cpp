// Construction, destruction and the small host operations of the effect.
#include "effect/PlugIn.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "abi/DefaultProps.h"
#include "effect/ModuleInstance.h"
#include "graph/ZRGraph2D.h"
#include "resource.h"

namespace {

// The vertical resolution of the screen, or baseDpi when there is no screen context or it reports
// nothing above zero.
int displayDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : baseDpi;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : baseDpi;
}

} // namespace

// The creating thread becomes the dialog's thread. Settings and dpi are set before the dialog is
// created, because its messages and the controls read them. No display buffers are allocated and
// no timer is set here.
PlugIn::PlugIn(HostCallback callback, int32_t cookie, HWND parent)
    : ZREffect(callback, cookie, parent), blockLength(0),
      blockLength1(0), chartTypeTable{LissajousLR, LissajousMS, PolarLinear, PolarCircular} {
    // A copy inside the effect, because registerProperties gives the host addresses of these
    // values.
    std::copy(sampleCountTableValues, sampleCountTableValues + sampleCountTableSize, sampleCountTable);
    blockLength.store(callHost(queryBlockLength, 0, 1));
    blockLength1.store(callHost(queryBlockLength, 1, 1));

    fullScale = fullScaleOf(callHost(querySampleFormat, 1, 0));
    signal.inverseFullScale = 1.0 / fullScale;
    signal.sampleCount = defaultSampleCount;
    signal.normalize = defaultNormalize;
    signal.smoothing = defaultSmoothing;
    active = 1;
    chartType = static_cast<ChartType>(defaultChartType);
    panelInSizeMove = 0;

    dialogThread = GetCurrentThreadId();
    dpi = displayDpi();
    // WM_INITDIALOG stores the effect and sets `dialog` before this returns.
    HWND created = CreateDialogParamA(moduleInstance, MAKEINTRESOURCEA(IDD_SETTINGS_PANEL), parentWindow,
                                      &PlugIn::panelProc, reinterpret_cast<LPARAM>(this));
    if (!dialog) dialog = created;
    RECT client = {0, 0, 0, 0};
    if (dialog) GetClientRect(dialog, &client);

    // createGraphs passes these ranges to configureChart, so they must be filled first.
    for (int i = 0; i < chartTypeCount; ++i)
        axisRanges[i] = chartSetups[i].range;

    createGraphs(client.right, client.bottom);
    currentGraph = graphLR;
    if (currentGraph && currentGraph->hwnd) ShowWindow(currentGraph->hwnd, SW_SHOW);

    createControls();
    const PanelSize size = initialPanelSize(dpi);
    // Sizing comes last: the resulting WM_SIZE runs layoutPanel, which can only place graphs and
    // controls that already exist.
    if (dialog) SetWindowPos(dialog, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
}

PlugIn::~PlugIn() {
    // Needs the graphs, because it removes their series, so it runs before they are deleted.
    releaseDisplay();
    // Only an alias of one of the four graphs; cleared first so that a message arriving meanwhile
    // finds no deleted graph.
    currentGraph = nullptr;
    LumivectorGraph** graphs[4] = {&graphLR, &graphMS, &graphLinear, &graphCircular};
    for (LumivectorGraph** g : graphs) {
        delete *g;
        *g = nullptr;
    }
    HWND* plain[4] = {&normalizeButton, &samplesCombo, &chartTypeCombo, &smoothingLabel};
    for (HWND* w : plain) {
        if (*w) DestroyWindow(*w);
        *w = nullptr;
    }
    if (smoothingEdit) {
        LONG_PTR previous = reinterpret_cast<LONG_PTR>(GetPropA(smoothingEdit, "AN_WP"));
        // The original procedure returns before its property is removed, since smoothingEditProc
        // looks it up there. It also returns before the window is destroyed, so losing the focus
        // then no longer applies the typed text.
        if (previous) SetWindowLongPtrA(smoothingEdit, GWLP_WNDPROC, previous);
        RemovePropA(smoothingEdit, "AN_WP");
        DestroyWindow(smoothingEdit);
        smoothingEdit = nullptr;
    }
    // Deleted after the controls that were drawing with it are gone.
    if (controlFont) DeleteObject(controlFont);
    controlFont = nullptr;
    if (dialog) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, 0); // no message may reach a half-destroyed effect
        DestroyWindow(dialog);
    }
    dialog = nullptr;
}

void* PlugIn::deletingDestructor(unsigned flags) {
    // Windows can only be destroyed by their own thread.
    if (!onDialogThread()) {
        sendToDialog(panelRunDestroy, flags, 0);
        // With bit 0 set the object is already freed by now, so the result is only an address and
        // must not be used as an effect.
        return this;
    }
    this->~PlugIn();
    // Bit 0 decides whether the memory goes too; it matches the ::operator new in LoadEffect.
    if (flags & 1) ::operator delete(this);
    return this;
}

void PlugIn::getName(char* text) {
    if (text) copyEffectName(text);
}

// Answers true even for an unknown index or a null pointer and then writes nothing. The longer
// name needs 9 bytes with its terminator.
bool PlugIn::getPinName(int32_t index, int32_t, char* text) {
    if (!text) return true;
    if (index == 0)
        std::strcpy(text, "Left Ch");
    else if (index == 1)
        std::strcpy(text, "Right Ch");
    return true;
}

// The host's codes 2 and 3 reach it as 129 and 130, through our own table.
int32_t PlugIn::forward2(int32_t, int32_t) {
    return forward129();
}
int32_t PlugIn::forward3(int32_t, int32_t) {
    return forward130();
}

// Writes bytes 4 to 8 and 12 to 19 of the record and leaves the others as they were, so the record
// needs at least 20 bytes. Any kind but 0 or 1, or a null record, gives -1.
int32_t PlugIn::getStreamFormat(int32_t, int32_t kind, void* record) {
    if ((kind != 0 && kind != 1) || !record) return -1;
    unsigned char* r = static_cast<unsigned char*>(record);
    // Loaded once, so both length fields agree even if setBlockLength runs at the same time.
    const int32_t two = 2, length = blockLength.load();
    std::memcpy(r + 4, &two, 4);
    r[8] = 0;
    std::memcpy(r + 12, &length, 4);
    std::memcpy(r + 16, &length, 4);
    return 1;
}

HWND PlugIn::getWindow() {
    return dialog;
}

void PlugIn::setBlockLength(int32_t value, int32_t kind) {
    if (kind == 1 && value != blockLength.load()) blockLength.store(value); // applies from the next process
}

void PlugIn::setBlockLength1(int32_t value, int32_t kind) {
    if (kind == 1 && value != blockLength1.load()) blockLength1.store(value);
}

// Host processing thread: no allocation, no waiting, no window calls.
int32_t PlugIn::process(double*** inputs, double*** outputs, int32_t) {
    // Read once for each block; relaxed order is enough because no other data depends on this
    // number.
    return processHostBlock(signal, inputs, outputs, blockLength.load(std::memory_order_relaxed));
}

bool PlugIn::onDialogThread() const {
    // Without a dialog every thread counts as the right one, so callers never send to a null
    // window.
    return !dialog || GetCurrentThreadId() == dialogThread;
}

// Waits until the dialog's thread has handled the message, which lets setParameter pass a pointer
// to the caller's value. That thread must be processing messages, or the caller stays blocked.
void PlugIn::sendToDialog(UINT message, WPARAM wParam, LPARAM lParam) {
    SendMessageA(dialog, message, wParam, lParam);
}

void PlugIn::notifyHost(int32_t setting) {
    callHost(settingChanged, setting, 0);
}

// Can also be null for a valid type, before the graphs are created or while they are being
// destroyed, so callers test the result.
LumivectorGraph* PlugIn::graphOf(int type) const {
    switch (type) {
    case LissajousLR:
        return graphLR;
    case LissajousMS:
        return graphMS;
    case PolarLinear:
        return graphLinear;
    case PolarCircular:
        return graphCircular;
    default:
        return nullptr;
    }
}
