// The settings dialog: its five controls, their layout, the minimum size and the user's changes.
#include "effect/PlugIn.h"

#include <cstring>
#include <string>

#include "effect/ComboEntries.h"
#include "effect/ModuleInstance.h"
#include "effect/PanelFont.h"
#include "effect/settings/PanelGeometry.h"
#include "effect/settings/SettingsRules.h"
#include "graph/ZRGraph2D.h"
#include "resource.h"

namespace {

constexpr DWORD controlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const char editProcProperty[] = "AN_WP";

HWND createControl(PlugIn* self, PanelControl which, const char* cls, const char* text, DWORD style,
                   int clientWidth, int clientHeight) {
    ControlPlacement p = panelControlPlacement(which, clientWidth, clientHeight, self->dpi);
    HWND w = CreateWindowExA(0, cls, text, controlStyle | style, p.x, p.y, p.width, p.height, self->dialog,
                             nullptr, moduleInstance, self);
    if (w) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(self->controlFont), TRUE);
    return w;
}

void addComboItem(HWND combo, const char* text, int data) {
    LRESULT i = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (i >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
}

// False when the box holds no number; value is then left alone.
bool editValue(HWND edit, double& value) {
    char text[smoothingTextLimit + 1] = {0};
    if (edit) GetWindowTextA(edit, text, sizeof(text));
    return parseSmoothingText(text, value);
}

} // namespace

void PlugIn::createControls() {
    if (!dialog) return;
    controlFont = createPanelFont({askedPanelFace(), panelFontHeightAt(dpi)});
    RECT c;
    GetClientRect(dialog, &c);
    const int w = c.right, h = c.bottom;

    normalizeButton = createControl(this, NormalizeButton, "BUTTON", normalizeSetting.label,
                                    BS_AUTOCHECKBOX | WS_TABSTOP, w, h);
    if (normalizeButton) SendMessageA(normalizeButton, BM_SETCHECK, static_cast<WPARAM>(signal.normalize), 0);

    chartTypeCombo = createControl(this, ChartTypeCombo, "COMBOBOX", chartTypeSetting.label,
                                   CBS_DROPDOWNLIST | WS_TABSTOP, w, h);
    if (chartTypeCombo) {
        for (int i = 0; i < chartTypeSetting.choiceCount; ++i)
            addComboItem(chartTypeCombo, chartTypeSetting.choices[i].text, chartTypeSetting.choices[i].value);
        SendMessageA(chartTypeCombo, CB_SETCURSEL, 0, 0);
    }

    samplesCombo = createControl(this, SamplesCombo, "COMBOBOX", samplesSetting.label,
                                 CBS_DROPDOWNLIST | WS_TABSTOP, w, h);
    if (samplesCombo) {
        for (int i = 0; i < offeredSampleCountCount; ++i)
            addComboItem(samplesCombo, offeredSampleCounts[i].text, offeredSampleCounts[i].value);
        showSampleCount(samplesCombo, signal.sampleCount);
    }

    char text[32];
    formatSmoothing(text, sizeof(text), signal.smoothing);
    smoothingEdit = createControl(this, SmoothingEdit, "EDIT", text, WS_BORDER | WS_TABSTOP, w, h);
    if (smoothingEdit) {
        // The property first, so the replacement procedure always finds its predecessor.
        LONG_PTR previous = GetWindowLongPtrA(smoothingEdit, GWLP_WNDPROC);
        SetPropA(smoothingEdit, editProcProperty, reinterpret_cast<HANDLE>(previous));
        SetWindowLongPtrA(smoothingEdit, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(&PlugIn::smoothingEditProc));
    }

    const std::string smoothingCaption = std::string(smoothSetting.label) + ":";
    smoothingLabel = createControl(this, SmoothingLabel, "STATIC", smoothingCaption.c_str(), SS_RIGHT, w, h);

    // Tab follows the strip from left to right: the box before the sample count at the right edge.
    if (samplesCombo && smoothingEdit)
        SetWindowPos(samplesCombo, smoothingEdit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    fitControlFont();
}

INT_PTR CALLBACK PlugIn::panelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        PlugIn* self = reinterpret_cast<PlugIn*>(lParam);
        HICON icon = LoadIconA(moduleInstance, MAKEINTRESOURCEA(IDI_PANEL_ICON));
        SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        if (self) self->dialog = dialog;
        return TRUE;
    }
    PlugIn* self = reinterpret_cast<PlugIn*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!self) return FALSE;
    switch (message) {
    case WM_SIZE:
        self->layoutPanel();
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(dialog, &ps);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_COMMAND:
        self->onPanelCommand(reinterpret_cast<HWND>(lParam), wParam);
        return TRUE;
    case WM_TIMER:
        self->onDisplayTimer(wParam);
        return TRUE;
    case WM_MOUSEWHEEL:
        self->onPanelWheel(wParam);
        return TRUE;
    case WM_SIZING:
        self->limitPanelSize(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
        return TRUE;
    case WM_GETMINMAXINFO: {
        // A window manager resizes the frame without WM_SIZING; this limit holds for every resize.
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        if (!info) return FALSE;
        const PanelSize least = minPanelSize(self->dpi);
        info->ptMinTrackSize.x = least.width;
        info->ptMinTrackSize.y = least.height;
        return TRUE;
    }
    case WM_WINDOWPOSCHANGING:
        self->noteSizeRequest(reinterpret_cast<const WINDOWPOS*>(lParam));
        return FALSE; // the default processing keeps the minimum for the window itself
    case panelReassertSize:
        self->reassertPanelSize();
        return TRUE;
    case WM_ENTERSIZEMOVE:
        if (self->currentGraph && self->panelInSizeMove == 0) self->currentGraph->onExitSizeMove();
        self->panelInSizeMove = 1;
        return TRUE;
    case WM_EXITSIZEMOVE:
        if (self->currentGraph && self->panelInSizeMove == 0) self->currentGraph->onExitSizeMove();
        self->panelInSizeMove = 0;
        return TRUE;
    case panelRunStart:
        self->start();
        return TRUE;
    case panelRunStop:
        self->stop();
        return TRUE;
    case panelRunSetParameter:
        self->setParameter(static_cast<int32_t>(wParam), reinterpret_cast<void*>(lParam), 0);
        return TRUE;
    case panelRunDestroy:
        self->deletingDestructor(static_cast<unsigned>(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK PlugIn::smoothingEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KILLFOCUS)
        SendMessageA(GetParent(edit), WM_COMMAND, MAKEWPARAM(LOWORD(wParam), editLeaveNotification), lParam);
    else if (message == WM_KEYDOWN)
        SendMessageA(GetParent(edit), WM_COMMAND, MAKEWPARAM(LOWORD(wParam), editKeyNotification), lParam);
    else if (message == WM_MOUSEWHEEL) // the edit control would swallow it
        return SendMessageA(GetParent(edit), WM_MOUSEWHEEL, wParam, lParam);
    else if (message == WM_CHAR && wParam == '\r') // applied at its key; a one-line box would beep
        return 0;
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(edit, editProcProperty));
    LRESULT result = previous ? CallWindowProcA(previous, edit, message, wParam, lParam)
                              : DefWindowProcA(edit, message, wParam, lParam);
    // Return applies the box; without this a dialog message loop would turn it into IDOK.
    const MSG* key = reinterpret_cast<const MSG*>(lParam);
    if (message == WM_GETDLGCODE && key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
        result |= DLGC_WANTMESSAGE;
    return result;
}

void PlugIn::showSmoothing() {
    if (!smoothingEdit) return;
    char text[32], shown[32] = {0};
    formatSmoothing(text, sizeof(text), signal.smoothing);
    GetWindowTextA(smoothingEdit, shown, sizeof(shown));
    if (std::strcmp(text, shown) != 0) SetWindowTextA(smoothingEdit, text);
}

void PlugIn::layoutPanel() {
    RECT c;
    GetClientRect(dialog, &c);
    const int w = c.right, h = c.bottom;
    // The graph goes to the bottom of the z-order so the controls stay above it.
    if (currentGraph && currentGraph->hwnd)
        SetWindowPos(currentGraph->hwnd, HWND_BOTTOM, 0, 0, w, graphHeightFor(h, dpi), SWP_NOMOVE);
    HWND controls[PanelControlCount] = {normalizeButton, chartTypeCombo, samplesCombo, smoothingEdit,
                                        smoothingLabel};
    for (int i = 0; i < PanelControlCount; ++i) {
        if (!controls[i]) continue;
        ControlPlacement p = panelControlPlacement(static_cast<PanelControl>(i), w, h, dpi);
        SetWindowPos(controls[i], nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

void PlugIn::limitPanelSize(int edge, RECT* dragRect) {
    if (!dragRect) return;
    PanelRect r = {dragRect->left, dragRect->top, dragRect->right, dragRect->bottom};
    ::limitPanelSize(edge, r, dpi);
    *dragRect = {r.left, r.top, r.right, r.bottom};
}

// Under X11, Wine gives a window manager no minimum size for a resizable window, so the manager
// may shrink the frame below it: the window then keeps its size inside while the screen shows
// less of it. Asking for the size again brings the frame back.
void PlugIn::noteSizeRequest(const WINDOWPOS* request) {
    if (!request || (request->flags & SWP_NOSIZE) || IsIconic(dialog) || reassertPending) return;
    const PanelSize least = minPanelSize(dpi);
    if (!correctShrink(shrinkGuard, request->cx, request->cy, least.width, least.height, GetTickCount()))
        return;
    reassertPending = PostMessageA(dialog, panelReassertSize, 0, 0) != FALSE;
}

void PlugIn::reassertPanelSize() {
    reassertPending = false;
    if (!dialog || IsIconic(dialog)) return;
    RECT r;
    GetWindowRect(dialog, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The same size again would change nothing, so one pixel more and back.
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(dialog, nullptr, 0, 0, w, h + 1, flags);
    SetWindowPos(dialog, nullptr, 0, 0, w, h, flags);
}

void PlugIn::onPanelCommand(HWND control, WPARAM wParam) {
    switch (HIWORD(wParam)) {
    case BN_CLICKED:
        if (control && control == normalizeButton)
            applyNormalize(static_cast<int32_t>(SendMessageA(normalizeButton, BM_GETCHECK, 0, 0)));
        break;
    case CBN_SELCHANGE:
        if (control && (control == samplesCombo || control == chartTypeCombo)) {
            LRESULT i = SendMessageA(control, CB_GETCURSEL, 0, 0);
            if (i < 0) break;
            int32_t data =
                static_cast<int32_t>(SendMessageA(control, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
            if (control == samplesCombo)
                applySampleCount(data);
            else
                applyChartType(data);
        }
        break;
    case editKeyNotification:
        if (LOWORD(wParam) == VK_RETURN) {
            applyTypedSmoothing();
            // The focus stays; the next keys replace the value.
            if (smoothingEdit) SendMessageA(smoothingEdit, EM_SETSEL, 0, -1);
        }
        break;
    case editLeaveNotification:
        applyTypedSmoothing();
        break;
    default:
        break;
    }
}

void PlugIn::applyTypedSmoothing() {
    double typed = 0.0;
    if (editValue(smoothingEdit, typed)) applySmoothing(typed);
    showSmoothing(); // also when the typed value was the current one, or no number at all
}

void PlugIn::onPanelWheel(WPARAM wParam) {
    // From the value shown; from the setting when the box holds no number.
    double shown = signal.smoothing;
    editValue(smoothingEdit, shown);
    applySmoothing(wheelSmoothing(shown, static_cast<int>(static_cast<int32_t>(wParam))));
}
