// The settings dialog as a user drives it: sizing limits, layout, the edit box, wheel and check box.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "abi/HostCallback.h"
#include "graph/ZRGraph2D.h"
#include "scopehost/app/MessagePump.h"
#include "tests/wine/common/EffectFixture.h"
#include "tests/wine/common/Pixels.h"

using hostlib::callSlot;

class SettingsPanelInside : public EffectInsideTest {
  protected:
    static std::string text(HWND w) {
        char t[64] = {0};
        GetWindowTextA(w, t, sizeof(t));
        return t;
    }
    static POINT position(HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        POINT p = {r.left, r.top};
        ScreenToClient(GetParent(child), &p);
        return p;
    }
    // Types into the edit box, then applies it as the user would.
    void typeAndReturn(PlugIn* p, const char* typed) {
        SetFocus(p->smoothingEdit);
        SetWindowTextA(p->smoothingEdit, typed);
        SendMessageA(p->smoothingEdit, WM_KEYDOWN, VK_RETURN, 0);
        pumpMessages();
    }
    void typeAndLeave(PlugIn* p, const char* typed) {
        SetFocus(p->smoothingEdit);
        SetWindowTextA(p->smoothingEdit, typed);
        SetFocus(p->dialog);
        pumpMessages();
    }
    // A key as the keyboard delivers it, through the scope host's message loop: one round of
    // it, so that the windows of other test processes have no time to take the focus away.
    static void pressKey(HWND target, WPARAM key) {
        PostMessageA(target, WM_KEYDOWN, key, 1);
        PostMessageA(target, WM_KEYUP, key, 0xC0000001);
        pumpUntil([] { return true; }, 1000);
    }
    // Where the focus is after pressing `key` on `from`, focused first, with `before` run just
    // before the key. Another test process that shows a window takes the activation, and the
    // focus with it; a try during which the activation changed is therefore made again.
    static HWND focusAfterKey(HWND from, WPARAM key, const std::function<void()>& before = nullptr) {
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &countActivations, nullptr, GetCurrentThreadId());
        HWND now = nullptr;
        for (int attempt = 0; attempt < 20 && !now; ++attempt) {
            if (attempt > 0) Sleep(20);
            SetFocus(from);
            if (GetFocus() != from) continue;
            const int seen = activations;
            if (before) before();
            pressKey(from, key);
            if (activations == seen) now = GetFocus();
        }
        if (hook) UnhookWindowsHookEx(hook);
        return now;
    }
    static LRESULT CALLBACK countActivations(int code, WPARAM wParam, LPARAM lParam) {
        const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && m && (m->message == WM_ACTIVATE || m->message == WM_ACTIVATEAPP))
            ++activations;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static int activations;

    static int CALLBACK noteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
    }
    static bool faceInstalled(const char* face) {
        LOGFONTA wanted = {};
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
        bool found = false;
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExA(screen, &wanted, &noteFace, reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, screen);
        return found;
    }
};

int SettingsPanelInside::activations = 0;

TEST_F(SettingsPanelInside, DialogComesFromTheTemplateSizedAndWithItsControls) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    HWND dialog = callSlot<HWND>(e, hostlib::slotGetWindow);
    EXPECT_EQ(p->dialog, dialog);
    EXPECT_FALSE(IsWindowVisible(dialog)); // the host shows it
    RECT w;
    GetWindowRect(dialog, &w);
    EXPECT_EQ(500, w.right - w.left);
    EXPECT_EQ(490, w.bottom - w.top);
    EXPECT_NE(nullptr, reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, ICON_BIG, 0)));
    EXPECT_EQ("Normalize", text(p->normalizeButton));
    EXPECT_EQ("Smoothing:", text(p->smoothingLabel));
    EXPECT_EQ("0.600", text(p->smoothingEdit));
    EXPECT_EQ(BST_CHECKED, SendMessageA(p->normalizeButton, BM_GETCHECK, 0, 0));
    EXPECT_EQ(4, SendMessageA(p->chartTypeCombo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(7, SendMessageA(p->samplesCombo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(3, SendMessageA(p->samplesCombo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(8192, SendMessageA(p->samplesCombo, CB_GETITEMDATA, 6, 0));
    EXPECT_EQ(2, SendMessageA(p->chartTypeCombo, CB_GETITEMDATA, 2, 0));
    EXPECT_NE(nullptr, GetPropA(p->smoothingEdit, "AN_WP"));
    TEXTMETRICA tm;
    HDC dc = GetDC(p->smoothingEdit);
    HGDIOBJ old = SelectObject(dc, p->controlFont);
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(p->smoothingEdit, dc);
    EXPECT_EQ(14, tm.tmHeight);
}

TEST_F(SettingsPanelInside, SizingKeepsTheMinimumWindowSize) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    HWND dialog = plug(e)->dialog;
    struct Case {
        int edge;
        RECT in, out;
    } cases[] = {
        {WMSZ_TOP, {100, 100, 600, 400}, {100, -21, 600, 400}}, // shrunk by the top to 300 high
        {WMSZ_RIGHT, {0, 0, 300, 400}, {0, 0, 436, 421}},       // right edge fixes the height too
        {WMSZ_LEFT, {0, 0, 300, 400}, {-136, 0, 300, 400}},
        {WMSZ_BOTTOMRIGHT, {0, 0, 500, 500}, {0, 0, 500, 500}}, // large enough
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        RECT r = c.in;
        SendMessageA(dialog, WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(c.out.left, r.left);
        EXPECT_EQ(c.out.top, r.top);
        EXPECT_EQ(c.out.right, r.right);
        EXPECT_EQ(c.out.bottom, r.bottom);
    }
}

TEST_F(SettingsPanelInside, LayoutFollowsTheClientSize) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    // A window for an exact 600 x 500 client, whatever the frame metrics.
    RECT r = {0, 0, 600, 500};
    AdjustWindowRectEx(&r, GetWindowLongA(p->dialog, GWL_STYLE), FALSE,
                       GetWindowLongA(p->dialog, GWL_EXSTYLE));
    SetWindowPos(p->dialog, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    RECT client;
    GetClientRect(p->dialog, &client);
    ASSERT_EQ(600, client.right);
    ASSERT_EQ(500, client.bottom);
    struct Case {
        HWND w;
        int x, y;
    } cases[] = {{p->normalizeButton, 10, 477},
                 {p->chartTypeCombo, 85, 475},
                 {p->samplesCombo, 510, 475},
                 {p->smoothingEdit, 460, 476},
                 {p->smoothingLabel, 397, 479}};
    for (const auto& c : cases) {
        POINT pos = position(c.w);
        EXPECT_EQ(c.x, pos.x);
        EXPECT_EQ(c.y, pos.y);
    }
    RECT g;
    GetClientRect(p->currentGraph->hwnd, &g);
    EXPECT_EQ(600, g.right);
    EXPECT_EQ(470, g.bottom);
    EXPECT_EQ(p->currentGraph->hwnd, GetWindow(p->dialog, GW_CHILD)
                                         ? GetWindow(GetWindow(p->dialog, GW_CHILD), GW_HWNDLAST)
                                         : nullptr);
}

// What a person types, applied by Return and by leaving the box: a number (a comma read as the
// decimal point) is clamped to 0..1; a text that is no number leaves the setting as it was, shows
// it again and sends nothing.
TEST_F(SettingsPanelInside, EditBoxReadsWhatAPersonTypes) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    struct Case {
        double from;
        const char* typed;
        double smoothing;
        const char* shown;
        size_t notified;
    } cases[] = {
        {0.6, "0,5", 0.5, "0.500", 1},                                    // a decimal comma
        {0.6, " 0.25 ", 0.25, "0.250", 1},                                // spaces around it
        {0.6, "2", 1.0, "1.000", 1},                                      // out of range: clamped
        {0.6, "-0,3", 0.0, "0.000", 1},    {0.6, "abc", 0.6, "0.600", 0}, // a word
        {0.6, "", 0.6, "0.600", 0},                                       // an empty box
        {0.6, "0.5x", 0.6, "0.600", 0},    {0.6, "1,000.5", 0.6, "0.600", 0},
        {0.0, "abc", 0.0, "0.000", 0},     {0.6, "0.6000", 0.6, "0.600", 0}, // the same value
    };
    for (bool byReturn : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(byReturn ? "Return: \"" : "leaving: \"") + c.typed + "\"");
            setDouble(e, 2, c.from);
            callbacks.clear();
            if (byReturn)
                typeAndReturn(p, c.typed);
            else
                typeAndLeave(p, c.typed);
            EXPECT_EQ(c.smoothing, p->signal.smoothing);
            EXPECT_EQ(c.shown, text(p->smoothingEdit));
            EXPECT_EQ(c.notified, callbacks.count(settingChanged));
        }
    }
}

// A host that sets a locale with a decimal comma (as many do for their own texts) changes
// nothing in what the box reads or shows.
TEST_F(SettingsPanelInside, EditBoxReadsTheSameInALocaleWithADecimalComma) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "German"));
    ASSERT_STREQ(",", std::localeconv()->decimal_point);
    typeAndLeave(p, "0.25");
    const double afterPoint = p->signal.smoothing;
    const std::string shownAfterPoint = text(p->smoothingEdit);
    typeAndLeave(p, "0,75");
    const double afterComma = p->signal.smoothing;
    SendMessageA(p->dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    const std::string shownAfterWheel = text(p->smoothingEdit);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(0.25, afterPoint);
    EXPECT_EQ("0.250", shownAfterPoint);
    EXPECT_EQ(0.75, afterComma);
    EXPECT_EQ("0.760", shownAfterWheel);
}

TEST_F(SettingsPanelInside, WheelStepsFromTheValueShown) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    callbacks.clear();
    SendMessageA(p->dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ("0.610", text(p->smoothingEdit));
    EXPECT_EQ(1u, callbacks.count(settingChanged));
    EXPECT_EQ(2, callbacks.recordsWithCode(settingChanged)[0].a);
    SendMessageA(p->dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-3 * WHEEL_DELTA)), 0);
    EXPECT_EQ("0.600", text(p->smoothingEdit)); // one notch, whatever its size

    // A box that holds no number steps from the setting.
    SetWindowTextA(p->smoothingEdit, "abc");
    SendMessageA(p->dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ("0.610", text(p->smoothingEdit));
    SendMessageA(p->dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);

    // Over the edit box itself, which would otherwise swallow it.
    callbacks.clear();
    SetFocus(p->smoothingEdit);
    SendMessageA(p->smoothingEdit, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_NEAR(0.61, p->signal.smoothing, 1e-12);
    EXPECT_EQ("0.610", text(p->smoothingEdit));
    auto changed = callbacks.recordsWithCode(settingChanged);
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(2, changed[0].a);
}

TEST_F(SettingsPanelInside, NormalizeCheckBoxAndListsApplyTheirValues) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    callbacks.clear();
    SendMessageA(p->normalizeButton, BM_CLICK, 0, 0);
    EXPECT_EQ(0, p->signal.normalize);
    SendMessageA(p->normalizeButton, BM_CLICK, 0, 0);
    EXPECT_EQ(1, p->signal.normalize);
    EXPECT_EQ(2u, callbacks.count(settingChanged));

    callbacks.clear();
    SendMessageA(p->samplesCombo, CB_SETCURSEL, 5, 0); // 4096; selection sends no notification itself
    SendMessageA(p->dialog, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(p->samplesCombo));
    EXPECT_EQ(4096, p->signal.sampleCount);
    SendMessageA(p->chartTypeCombo, CB_SETCURSEL, 1, 0);
    SendMessageA(p->dialog, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(p->chartTypeCombo));
    EXPECT_EQ(LissajousMS, p->chartType);
    auto changed = callbacks.recordsWithCode(settingChanged);
    ASSERT_EQ(2u, changed.size());
    EXPECT_EQ(0, changed[0].a);
    EXPECT_EQ(3, changed[1].a);
}

TEST_F(SettingsPanelInside, CloseBoxAndStrayCommandsDoNothing) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    callbacks.clear();
    SendMessageA(p->dialog, WM_CLOSE, 0, 0);
    SendMessageA(p->dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    SendMessageA(p->dialog, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), 0);
    pumpMessages();
    EXPECT_TRUE(IsWindow(p->dialog));
    EXPECT_TRUE(IsWindowVisible(p->dialog));
    EXPECT_EQ(0u, callbacks.count(settingChanged));
}

TEST_F(SettingsPanelInside, MinimumSizeHoldsWithoutSizingMessages) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    HWND dialog = plug(e)->dialog;
    MINMAXINFO info = {};
    info.ptMaxTrackSize = {4000, 4000};
    SendMessageA(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(436, info.ptMinTrackSize.x);
    EXPECT_EQ(421, info.ptMinTrackSize.y);
    // A window manager resizes the frame directly, as this does.
    SetWindowPos(dialog, nullptr, 0, 0, 250, 200, SWP_NOMOVE | SWP_NOZORDER);
    RECT w;
    GetWindowRect(dialog, &w);
    EXPECT_EQ(436, w.right - w.left);
    EXPECT_EQ(421, w.bottom - w.top);
}

// Each text a control shows, measured with the font the control was given, against the part of
// the control that the text is drawn in.
TEST_F(SettingsPanelInside, TextsFitTheirControls) {
    void* e = make();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    LOGFONTA asked = {};
    ASSERT_TRUE(GetObjectA(p->controlFont, sizeof(asked), &asked));
    // Where Palatino is there (the test prefix maps it to a narrow face) the panel keeps it.
    if (faceInstalled("Palatino")) {
        EXPECT_STREQ("Palatino", asked.lfFaceName);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(MulDiv(14, GetDeviceCaps(screen, LOGPIXELSY), 96), asked.lfHeight); // 14 at 96 DPI
        ReleaseDC(nullptr, screen);
    }
    setInt(e, 0, 32768); // the widest count of its own the list may come to show
    {
        HDC dc = GetDC(p->normalizeButton);
        HGDIOBJ old = SelectObject(dc, p->controlFont);
        char face[LF_FACESIZE] = {0};
        GetTextFaceA(dc, sizeof(face), face);
        SelectObject(dc, old);
        ReleaseDC(p->normalizeButton, dc);
        std::printf("panel font: asked \"%s\" at %ld px, drawn in \"%s\"\n", asked.lfFaceName,
                    static_cast<long>(asked.lfHeight), face);
    }

    auto comboItems = [](HWND combo) {
        std::vector<std::string> items;
        const int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char t[64] = {0};
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(t));
            items.push_back(t);
        }
        return items;
    };
    auto comboArea = [](HWND combo) {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof(info);
        GetComboBoxInfo(combo, &info);
        RECT r = info.rcItem;
        InflateRect(&r, -1, -1); // the selection's frame
        r.left += 1;             // the text's own offset
        return r;
    };
    std::vector<std::string> smoothingTexts = {"1.000"};
    for (char d = '0'; d <= '9'; ++d)
        smoothingTexts.push_back(std::string("0.") + d + d + d);

    struct Case {
        const char* name;
        HWND control;
        std::vector<std::string> texts;
        RECT area;
    };
    RECT client;
    std::vector<Case> cases;
    GetClientRect(p->normalizeButton, &client);
    {
        // The check mark, then half a digit of space before the text.
        HDC dc = GetDC(p->normalizeButton);
        HGDIOBJ old = SelectObject(dc, p->controlFont);
        INT zero = 0;
        GetCharWidth32A(dc, '0', '0', &zero);
        SelectObject(dc, old);
        ReleaseDC(p->normalizeButton, dc);
        client.left += GetSystemMetrics(SM_CXMENUCHECK) + zero / 2;
    }
    cases.push_back({"normalizeButton", p->normalizeButton, {text(p->normalizeButton)}, client});
    cases.push_back(
        {"chartTypeCombo", p->chartTypeCombo, comboItems(p->chartTypeCombo), comboArea(p->chartTypeCombo)});
    cases.push_back(
        {"samplesCombo", p->samplesCombo, comboItems(p->samplesCombo), comboArea(p->samplesCombo)});
    RECT editArea;
    SendMessageA(p->smoothingEdit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&editArea));
    cases.push_back({"smoothingEdit", p->smoothingEdit, smoothingTexts, editArea});
    GetClientRect(p->smoothingLabel, &client);
    cases.push_back({"smoothingLabel", p->smoothingLabel, {text(p->smoothingLabel)}, client});

    for (const Case& c : cases) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(c.control, WM_GETFONT, 0, 0));
        EXPECT_EQ(p->controlFont, font) << c.name;
        HDC dc = GetDC(c.control);
        HGDIOBJ old = SelectObject(dc, font);
        char face[LF_FACESIZE] = {0};
        GetTextFaceA(dc, sizeof(face), face);
        for (const std::string& t : c.texts) {
            SIZE size = {0, 0};
            GetTextExtentPoint32A(dc, t.c_str(), static_cast<int>(t.size()), &size);
            EXPECT_LE(size.cx, c.area.right - c.area.left) << c.name << " \"" << t << "\" in " << face;
            EXPECT_LE(size.cy, c.area.bottom - c.area.top) << c.name << " \"" << t << "\" in " << face;
        }
        SelectObject(dc, old);
        ReleaseDC(c.control, dc);
    }
}

// Left to right along the strip, and round again.
TEST_F(SettingsPanelInside, TabFollowsTheLayout) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    const HWND order[] = {p->normalizeButton, p->chartTypeCombo, p->smoothingEdit, p->samplesCombo,
                          p->normalizeButton};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(order[i], focusAfterKey(order[i - 1], VK_TAB));
    }
}

TEST_F(SettingsPanelInside, KeysThroughTheHostLoopApplyTheEditBox) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    struct Case {
        WPARAM key;
        double from;
        const char* typed;
        double smoothing;
        const char* shown;
        size_t notified;
    } cases[] = {
        {VK_TAB, 0.6, "0.25", 0.25, "0.250", 1},    {VK_RETURN, 0.6, "0.75", 0.75, "0.750", 1},
        {VK_TAB, 0.75, "0.7500", 0.75, "0.750", 0}, // the same value: nothing to report, the usual text
        {VK_RETURN, 0.6, "0,3", 0.3, "0.300", 1},   {VK_RETURN, 0.6, "abc", 0.6, "0.600", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HWND focus = focusAfterKey(p->smoothingEdit, c.key, [&] {
            setDouble(e, 2, c.from);
            SetWindowTextA(p->smoothingEdit, c.typed);
            callbacks.clear();
        });
        EXPECT_NE(nullptr, focus);
        // Tab moves on; Return applies and stays, with the text selected for the next value.
        if (c.key == VK_TAB)
            EXPECT_NE(p->smoothingEdit, focus);
        else {
            EXPECT_EQ(p->smoothingEdit, focus);
            DWORD from = 1, to = 0;
            SendMessageA(p->smoothingEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                         reinterpret_cast<LPARAM>(&to));
            EXPECT_EQ(0u, from);
            EXPECT_EQ(std::strlen(c.shown), to);
        }
        EXPECT_EQ(c.smoothing, p->signal.smoothing);
        EXPECT_EQ(c.shown, text(p->smoothingEdit));
        EXPECT_EQ(c.notified, callbacks.count(settingChanged));
    }
}
