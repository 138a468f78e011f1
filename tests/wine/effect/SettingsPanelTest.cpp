// The settings dialog as a user drives it: sizing limits, layout, the edit box, wheel and check box.
#include <cstring>

#include "graph/ZRGraph2D.h"
#include "host/HostCallback.h"
#include "tests/wine/common/EffectFixture.h"
#include "tests/wine/common/Pixels.h"

using hostlib::callSlot;

class SettingsPanel : public EffectTest {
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
};

TEST_F(SettingsPanel, DialogComesFromTheTemplateSizedAndWithItsControls) {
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

TEST_F(SettingsPanel, SizingKeepsTheMinimumWindowSize) {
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

TEST_F(SettingsPanel, LayoutFollowsTheClientSize) {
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

TEST_F(SettingsPanel, EditBoxAppliesOnReturnAndOnLeaving) {
    void* e = shown();
    ASSERT_NE(nullptr, e);
    PlugIn* p = plug(e);
    callbacks.clear();
    typeAndReturn(p, "2");
    EXPECT_EQ("1.000", text(p->smoothingEdit));
    EXPECT_EQ(1.0, p->signal.smoothing);
    EXPECT_EQ(1u, callbacks.count(settingChanged));

    typeAndLeave(p, "abc");
    EXPECT_EQ("0.000", text(p->smoothingEdit));
    EXPECT_EQ(0.0, p->signal.smoothing);

    // A text whose value is the current smoothing stays as typed and sends nothing.
    callbacks.clear();
    typeAndLeave(p, "abc");
    EXPECT_EQ("abc", text(p->smoothingEdit));
    setDouble(e, 2, 0.6);
    callbacks.clear();
    typeAndReturn(p, "0.6000");
    EXPECT_EQ("0.6000", text(p->smoothingEdit));
    EXPECT_EQ(0u, callbacks.count(settingChanged));
}

TEST_F(SettingsPanel, WheelStepsFromTheValueShown) {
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
}

TEST_F(SettingsPanel, NormalizeCheckBoxAndListsApplyTheirValues) {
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

TEST_F(SettingsPanel, CloseBoxAndStrayCommandsDoNothing) {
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
