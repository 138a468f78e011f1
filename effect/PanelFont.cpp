/*
 * Chooses, creates and measures the font of the panel's controls. A face is first picked by what
 * is installed; once the controls exist, fitControlFont collects the texts they can show and
 * measures them against the space each control has. If one does not fit, it tries other faces and
 * heights by really giving them to the controls. The controls' current font is therefore the
 * shared state: textsFit asks each control for it, so a candidate must be set before it is
 * measured.
 */
#include "effect/PanelFont.h"

#include <string>
#include <vector>

#include "effect/PlugIn.h"
#include "effect/settings/SettingsRules.h"

namespace {

// Being called at all proves that the face exists, so returning 0 ends the enumeration at the
// first match.
int CALLBACK noteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Needed because CreateFontA does not fail for a missing face but quietly substitutes another.
// DEFAULT_CHARSET lets the face match in any character set. Names are cut to 31 characters, and
// without a screen context the answer is false.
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

} // namespace

// The caller owns the returned font and must delete it once no control uses it.
HFONT createPanelFont(const PanelFontChoice& choice) {
    return CreateFontA(choice.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       panelFaceNames[choice.face]);
}

int askedPanelFace() {
    // With neither face installed the answer is 0, and Windows substitutes a font for that name.
    return faceInstalled(panelFaceNames[0]) || !faceInstalled(panelFaceNames[1]) ? 0 : 1;
}

namespace {

// The texts a control shows or may come to show, and the part of it that they are drawn in.
struct ControlTexts {
    HWND control;
    std::vector<std::string> texts;
    // In the control's client coordinates; textsFit uses only its width and height.
    RECT area;
};

std::string windowText(HWND w) {
    char text[64] = {0};
    GetWindowTextA(w, text, sizeof(text));
    return text;
}

// An item rectangle of 100 by 20 leaves 97 by 18 for the text.
RECT comboTextArea(HWND combo) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(combo, &info);
    RECT r = info.rcItem;
    InflateRect(&r, -1, -1); // the selection's frame
    r.left += 1;             // the text's own offset
    return r;
}

// The texts of the five controls, in the font they now have: the check box's beside its check
// mark and half a digit of gap, the lists' entries (a count of its own as wide as the widest
// accepted), every "%.3f" text of the box.
std::vector<ControlTexts> panelTexts(const PlugIn& p) {
    std::vector<ControlTexts> all;
    if (p.normalizeButton) {
        RECT r;
        GetClientRect(p.normalizeButton, &r);
        HDC dc = GetDC(p.normalizeButton);
        // A fresh context holds the system font, so the control's own font is selected before the
        // digit is measured, and the old one goes back before the release.
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(p.normalizeButton, WM_GETFONT, 0, 0)));
        INT zero = 0;
        GetCharWidth32A(dc, '0', '0', &zero);
        SelectObject(dc, old);
        ReleaseDC(p.normalizeButton, dc);
        // A check mark of 15 pixels and a digit of 7 take 15 + 3 = 18 pixels from the left.
        r.left += GetSystemMetrics(SM_CXMENUCHECK) + zero / 2;
        all.push_back({p.normalizeButton, {windowText(p.normalizeButton)}, r});
    }
    if (p.chartTypeCombo) {
        ControlTexts c = {p.chartTypeCombo, {}, comboTextArea(p.chartTypeCombo)};
        for (int i = 0; i < chartTypeCount; ++i)
            c.texts.push_back(chartTypeName(i));
        all.push_back(c);
    }
    if (p.samplesCombo) {
        ControlTexts c = {p.samplesCombo, {std::to_string(maxSampleCount)}, comboTextArea(p.samplesCombo)};
        for (int i = 0; i < offeredSampleCountCount; ++i)
            c.texts.push_back(offeredSampleCounts[i].text);
        all.push_back(c);
    }
    if (p.smoothingEdit) {
        ControlTexts c = {p.smoothingEdit, {"1.000"}, {0, 0, 0, 0}};
        SendMessageA(p.smoothingEdit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&c.area));
        // Ten texts stand for all thousand from 0.000 to 0.999: the widest digit repeated three
        // times is as wide as any mix of digits.
        for (char d = '0'; d <= '9'; ++d)
            c.texts.push_back(std::string("0.") + d + d + d);
        all.push_back(c);
    }
    if (p.smoothingLabel) {
        RECT r;
        GetClientRect(p.smoothingLabel, &r);
        all.push_back({p.smoothingLabel, {windowText(p.smoothingLabel)}, r});
    }
    return all;
}

bool textsFit(const PlugIn& p) {
    for (const ControlTexts& c : panelTexts(p)) {
        HDC dc = GetDC(c.control);
        if (!dc) continue;
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(c.control, WM_GETFONT, 0, 0)));
        // Kept as a flag so that the context is restored and released before the early return.
        bool fit = true;
        for (const std::string& t : c.texts) {
            SIZE size = {0, 0};
            GetTextExtentPoint32A(dc, t.c_str(), static_cast<int>(t.size()), &size);
            // A text exactly as large as the area still fits.
            if (size.cx > c.area.right - c.area.left || size.cy > c.area.bottom - c.area.top) fit = false;
        }
        SelectObject(dc, old);
        ReleaseDC(c.control, dc);
        if (!fit) return false;
    }
    return true;
}

// WM_SETFONT hands over no ownership, so the font must outlive its use by the controls.
void setControlsFont(PlugIn& p, HFONT font, BOOL redraw) {
    const HWND controls[] = {p.normalizeButton, p.chartTypeCombo, p.samplesCombo, p.smoothingEdit,
                             p.smoothingLabel};
    for (HWND w : controls)
        if (w) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

} // namespace

void PlugIn::fitControlFont() {
    if (!controlFont || textsFit(*this)) return;
    HFONT tried = nullptr;
    const PanelFontChoice choice =
        choosePanelFont([](int face) { return faceInstalled(panelFaceNames[face]); },
                        [&](int face, int height) {
                            HFONT font = createPanelFont({face, height});
                            if (!font) return false;
                            // No redraw during the trials; only the final choice is painted.
                            setControlsFont(*this, font, FALSE);
                            // The former trial is deleted only now that no control holds it.
                            if (tried) DeleteObject(tried);
                            tried = font;
                            return textsFit(*this);
                        },
                        dpi);
    // Made anew, because the choice need not be the font tried last.
    HFONT chosen = createPanelFont(choice);
    if (!chosen) chosen = createPanelFont({0, panelFontHeightAt(dpi)});
    setControlsFont(*this, chosen, TRUE);
    if (tried) DeleteObject(tried);
    // The original font goes only after the controls have received the new one.
    DeleteObject(controlFont);
    controlFont = chosen;
}
