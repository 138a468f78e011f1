// The settings dialog: its five controls, their layout, the minimum size and the user's changes.
#include "effect/PlugIn.h"

#include <cstring>

#include "effect/ModuleInstance.h"
#include "effect/settings/PanelGeometry.h"
#include "effect/settings/SettingsRules.h"
#include "graph/ZRGraph2D.h"
#include "resource.h"

namespace {

constexpr DWORD controlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const char editProcProperty[] = "AN_WP";

HWND createControl(PlugIn* self, PanelControl which, const char* cls, const char* text, DWORD style,
                   int clientWidth, int clientHeight) {
    ControlPlacement p = panelControlPlacement(which, clientWidth, clientHeight);
    HWND w = CreateWindowExA(0, cls, text, controlStyle | style, p.x, p.y, p.width, p.height, self->dialog,
                             nullptr, moduleInstance, self);
    if (w) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(self->controlFont), TRUE);
    return w;
}

void addComboItem(HWND combo, const char* text, int data) {
    LRESULT i = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (i >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
}

double editValue(HWND edit) {
    char text[smoothingTextLimit + 1] = {0};
    if (edit) GetWindowTextA(edit, text, sizeof(text));
    return parseSmoothingText(text);
}

int CALLBACK noteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool faceInstalled(const char* face) {
    LOGFONTA wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    EnumFontFamiliesExA(screen, &wanted, &noteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The panel's texts are measured for Palatino; Windows ships it as "Palatino Linotype", and
// any other stand-in is far wider and cuts the labels.
const char* controlFaceName() {
    const char* palatino = "Palatino";
    const char* linotype = "Palatino Linotype";
    if (!faceInstalled(palatino) && faceInstalled(linotype)) return linotype;
    return palatino;
}

} // namespace

void PlugIn::createControls() {
    if (!dialog) return;
    controlFont =
        CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, controlFaceName());
    RECT c;
    GetClientRect(dialog, &c);
    const int w = c.right, h = c.bottom;

    normalizeButton =
        createControl(this, NormalizeButton, "BUTTON", "Normalize", BS_AUTOCHECKBOX | WS_TABSTOP, w, h);
    if (normalizeButton) SendMessageA(normalizeButton, BM_SETCHECK, static_cast<WPARAM>(signal.normalize), 0);

    chartTypeCombo =
        createControl(this, ChartTypeCombo, "COMBOBOX", "Chart Type", CBS_DROPDOWNLIST | WS_TABSTOP, w, h);
    if (chartTypeCombo) {
        for (int i = 0; i < chartTypeCount; ++i)
            addComboItem(chartTypeCombo, chartTypeName(i), i);
        SendMessageA(chartTypeCombo, CB_SETCURSEL, 0, 0);
    }

    samplesCombo =
        createControl(this, SamplesCombo, "COMBOBOX", "Samples", CBS_DROPDOWNLIST | WS_TABSTOP, w, h);
    if (samplesCombo) {
        int selected = 0;
        for (int i = 0; i < offeredSampleCountCount; ++i) {
            addComboItem(samplesCombo, offeredSampleCounts[i].text, offeredSampleCounts[i].count);
            if (offeredSampleCounts[i].count == signal.sampleCount) selected = i;
        }
        SendMessageA(samplesCombo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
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

    smoothingLabel = createControl(this, SmoothingLabel, "STATIC", "Smoothing:", SS_RIGHT, w, h);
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
        info->ptMinTrackSize.x = minPanelWidth;
        info->ptMinTrackSize.y = minPanelHeight;
        return TRUE;
    }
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
        SetWindowPos(currentGraph->hwnd, HWND_BOTTOM, 0, 0, w, graphHeightFor(h), SWP_NOMOVE);
    HWND controls[PanelControlCount] = {normalizeButton, chartTypeCombo, samplesCombo, smoothingEdit,
                                        smoothingLabel};
    for (int i = 0; i < PanelControlCount; ++i) {
        if (!controls[i]) continue;
        ControlPlacement p = panelControlPlacement(static_cast<PanelControl>(i), w, h);
        SetWindowPos(controls[i], nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

void PlugIn::limitPanelSize(int edge, RECT* dragRect) {
    if (!dragRect) return;
    PanelRect r = {dragRect->left, dragRect->top, dragRect->right, dragRect->bottom};
    ::limitPanelSize(edge, r);
    *dragRect = {r.left, r.top, r.right, r.bottom};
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
        if (LOWORD(wParam) == VK_RETURN) SetFocus(dialog); // the edit box reports leaving, which applies
        break;
    case editLeaveNotification:
        applySmoothing(editValue(smoothingEdit));
        showSmoothing(); // also when the typed value was the current one
        break;
    default:
        break;
    }
}

void PlugIn::onPanelWheel(WPARAM wParam) {
    applySmoothing(wheelSmoothing(editValue(smoothingEdit), static_cast<int>(static_cast<int32_t>(wParam))));
}
