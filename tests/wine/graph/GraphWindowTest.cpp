// The window procedure and the default operations: dispatch, painting, sizing, the move/size loop,
// focus, and what reaches the screen when.
#include <functional>
#include <vector>

#include "graph/math/Angles.h"
#include "tests/wine/common/GraphFixture.h"

namespace {

// One recorded operation. Arguments are widened to long long so that signed coordinates, WPARAM
// and LPARAM fit the same fields; unused ones stay 0.
struct Call {
    int slot;
    long long a, b, c;
    bool operator==(const Call& o) const { return slot == o.slot && a == o.a && b == o.b && c == o.c; }
};

// Records every operation after construction; the keys and user messages answer with a marker.
class RecordingGraph : public ZRGraph2D {
  public:
    using ZRGraph2D::ZRGraph2D;
    std::vector<Call> calls;
    void add(int slot, long long a = 0, long long b = 0, long long c = 0) {
        calls.push_back({slot, a, b, c});
    }

    // None of these overrides calls the base class, so a message sent by the test is recorded and
    // has no other effect on the graph. The slot numbers only need to agree with the table of
    // expected calls.
    void onEnterSizeMove() override { add(2); }
    void onSize(int w, int h, int type) override { add(3, w, h, type); }
    void onMove(int x, int y) override { add(4, x, y); }
    void onExitSizeMove() override { add(5); }
    void onTimer(WPARAM id, LPARAM l) override { add(6, id, l); }
    void onLButtonDown(int x, int y, WPARAM k) override { add(7, x, y, k); }
    void onLButtonUp(int x, int y, WPARAM k) override { add(8, x, y, k); }
    void onLButtonDblClk(int x, int y, WPARAM k) override { add(9, x, y, k); }
    void onRButtonDown(int x, int y, WPARAM k) override { add(10, x, y, k); }
    void onRButtonUp(int x, int y, WPARAM k) override { add(11, x, y, k); }
    void onMouseMove(int x, int y, WPARAM k) override { add(12, x, y, k); }
    void onMouseWheel(int x, int y, WPARAM w) override { add(13, x, y, w); }
    void onMouseLeave() override { add(14); }
    void onMouseHover(int x, int y) override { add(15, x, y); }
    // The marker is 1000 plus the slot, a value default processing would not give by chance, so
    // seeing it as the message's result proves the procedure hands the return value on.
    LRESULT onKeyDown(WPARAM w, LPARAM l) override {
        add(16, w, l);
        return 1016;
    }
    LRESULT onKeyUp(WPARAM w, LPARAM l) override {
        add(17, w, l);
        return 1017;
    }
    void onCommand(WPARAM w, LPARAM l) override { add(18, w, l); }
    // One operation serves a whole range of messages, so the message number is recorded along with
    // the parameters.
    LRESULT onUserMessage(HWND, UINT m, WPARAM w, LPARAM l) override {
        add(19, m, w, l);
        return 1019;
    }
};

// The margin colour expected of a freshly made graph, as 0xRRGGBB without alpha, the form in which
// PixelImage counts pixels.
constexpr uint32_t marginRgb = 0x414141;

} // namespace

using GraphWindow = GraphTest;

TEST_F(GraphWindow, TheProcedureTurnsEachMessageIntoItsOperation) {
    auto graph = makeGraph<RecordingGraph>(400, 300);
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button and move messages. The client
    // point (15, 25) is converted here, and the operation must receive 15 and 25 again.
    POINT wheel = {15, 25};
    ClientToScreen(graph->hwnd, &wheel);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Call expected;
        LRESULT result;
    };
    // Button and mouse coordinates are signed, since a captured mouse can be left of or above the
    // window: -5 must arrive as -5. The words of WM_MOVE are taken unsigned, so 0xFFFF arrives as
    // 65535.
    const Case cases[] = {
        {"enter size/move", WM_ENTERSIZEMOVE, 0, 0, {2, 0, 0, 0}, 0},
        {"size, words unsigned",
         WM_SIZE,
         SIZE_RESTORED,
         MAKELPARAM(400, 300),
         {3, 400, 300, SIZE_RESTORED},
         0},
        {"move, words unsigned", WM_MOVE, 0, MAKELPARAM(10, 0xFFFF), {4, 10, 0xFFFF, 0}, 0},
        {"exit size/move", WM_EXITSIZEMOVE, 0, 0, {5, 0, 0, 0}, 0},
        {"timer", WM_TIMER, 7, 99, {6, 7, 99, 0}, 0},
        {"left down", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 20), {7, -5, 20, MK_LBUTTON}, 0},
        {"left up", WM_LBUTTONUP, 0, MAKELPARAM(6, 7), {8, 6, 7, 0}, 0},
        {"left double click", WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(8, 9), {9, 8, 9, MK_LBUTTON}, 0},
        {"right down", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 2), {10, 1, 2, MK_RBUTTON}, 0},
        {"right up", WM_RBUTTONUP, 0, MAKELPARAM(3, 4), {11, 3, 4, 0}, 0},
        {"mouse move, signed", WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(-3, -4), {12, -3, -4, MK_SHIFT}, 0},
        {"wheel, screen to client",
         WM_MOUSEWHEEL,
         MAKEWPARAM(0, 120),
         MAKELPARAM(wheel.x, wheel.y),
         {13, 15, 25, MAKEWPARAM(0, 120)},
         0},
        {"mouse leave", WM_MOUSELEAVE, 0, 0, {14, 0, 0, 0}, 0},
        {"mouse hover", WM_MOUSEHOVER, 0, MAKELPARAM(30, 40), {15, 30, 40, 0}, 0},
        {"key down passes its result", WM_KEYDOWN, VK_LEFT, 0x14B0001, {16, VK_LEFT, 0x14B0001, 0}, 1016},
        {"key up passes its result",
         WM_KEYUP,
         VK_LEFT,
         static_cast<LPARAM>(0xC14B0001),
         {17, VK_LEFT, static_cast<LPARAM>(0xC14B0001), 0},
         1017},
        {"command", WM_COMMAND, 5, 6, {18, 5, 6, 0}, 0},
        {"first user message", WM_APP, 1, 2, {19, WM_APP, 1, 2}, 1019},
        {"later user message", WM_APP + 0x123, 3, 4, {19, WM_APP + 0x123, 3, 4}, 1019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph->calls.clear();
        // The window belongs to this thread, so SendMessageA calls the procedure directly and the
        // call is on record when it returns.
        const LRESULT result = SendMessageA(graph->hwnd, c.message, c.wParam, c.lParam);
        const Call& expected = c.expected;
        // Exactly one: a message that triggered a second operation as well would be a dispatch
        // error, even if the first were right.
        ASSERT_EQ(1u, graph->calls.size());
        const Call got = graph->calls[0];
        EXPECT_EQ(expected.slot, got.slot);
        EXPECT_EQ(expected.a, got.a);
        EXPECT_EQ(expected.b, got.b);
        EXPECT_EQ(expected.c, got.c);
        EXPECT_EQ(c.result, result);
    }
    graph->calls.clear();
    SendMessageA(graph->hwnd, WM_USER + 1, 0, 0); // below WM_APP: default processing only
    EXPECT_TRUE(graph->calls.empty());
}

// Uses the plain graph, not the recorder, to check what the default key and user-message
// operations do: answer 0 and leave picture, size and size-move state alone.
TEST_F(GraphWindow, KeysAreSwallowedAndUserMessagesAnsweredZero) {
    auto graph = makeGraph(400, 300);
    SetFocus(graph->hwnd);
    const PixelImage before = backBuffer(*graph);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    // WM_APP is 0x8000 and its range ends at 0xBFFF, so the table touches both ends of it.
    const Case cases[] = {
        {"arrow down", WM_KEYDOWN, VK_DOWN}, {"return down", WM_KEYDOWN, VK_RETURN},
        {"letter down", WM_KEYDOWN, 'A'},    {"escape up", WM_KEYUP, VK_ESCAPE},
        {"first user message", WM_APP, 0},   {"a later one", WM_APP + 77, 1},
        {"last private one", 0xBFFF, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, SendMessageA(graph->hwnd, c.message, c.wParam, 1));
        // Lets any repaint or posted follow-up take place before the comparison below, so a
        // delayed effect isn't missed.
        pumpMessages();
    }
    EXPECT_EQ(before.pixels, backBuffer(*graph).pixels);
    EXPECT_TRUE(sameRect(RECT{0, 0, 400, 300}, graph->clientRect));
    EXPECT_EQ(0, graph->inSizeMove);
}

// The two graphs overlap as siblings under one parent, so the stacking order can be read from the
// parent's first child.
TEST_F(GraphWindow, ButtonPressesTakeTheFocusAndComeToTheTopOnce) {
    auto a = makeGraph(200, 150);
    auto b = makeGraph(200, 150); // created last: on top of a
    struct Case {
        const char* name;
        UINT message;
        bool disabled;
        bool alreadyFocused;
        bool takesFocus;
        bool comesToTop;
    };
    // In the second-click case a already has the focus while b has been put above it. The press
    // must leave b on top: a graph is raised only when it gains the focus.
    const Case cases[] = {
        {"left button", WM_LBUTTONDOWN, false, false, true, true},
        {"right button", WM_RBUTTONDOWN, false, false, true, true},
        {"disabled, left", WM_LBUTTONDOWN, true, false, false, false},
        {"disabled, right", WM_RBUTTONDOWN, true, false, false, false},
        {"second click", WM_LBUTTONDOWN, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left a disabled, and a disabled window can't be given the focus
        // on the next line.
        EnableWindow(a->hwnd, TRUE);
        SetFocus(c.alreadyFocused ? a->hwnd : parent.hwnd);
        // Puts b back on top, so that finding a there later can only come from the button message.
        // GW_CHILD returns the topmost child.
        SetWindowPos(b->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ASSERT_EQ(b->hwnd, GetWindow(parent.hwnd, GW_CHILD));
        if (c.disabled) EnableWindow(a->hwnd, FALSE);

        // Sending reaches the procedure even when the window is disabled, whereas Windows would
        // not deliver real mouse input to it. The disabled cases therefore test the graph's own
        // check.
        SendMessageA(a->hwnd, c.message, 0, MAKELPARAM(10, 10));
        EXPECT_EQ(c.takesFocus, GetFocus() == a->hwnd);
        EXPECT_EQ(c.comesToTop, GetWindow(parent.hwnd, GW_CHILD) == a->hwnd);
        RECT r;
        GetWindowRect(a->hwnd, &r);
        // GetWindowRect gives screen coordinates; mapping both corners into the parent's client
        // area makes them comparable with the position the graph was created at.
        MapWindowPoints(nullptr, parent.hwnd, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(sameRect(RECT{0, 0, 200, 150}, r)); // neither moved nor sized
    }
}

// Feeds short message sequences to one graph and checks both flags after the last step. A size
// counts only between enter and exit, and leaving the loop clears both flags.
TEST_F(GraphWindow, MoveSizeLoopFlags) {
    struct Case {
        const char* steps; // E enter, S size, M move, X exit
        int inSizeMove;
        int resized;
    };
    // In SE the size comes before the loop, so the resized flag stays 0. In ESXES the first round
    // is cleared by X and the second sets both flags again.
    const Case cases[] = {
        {"S", 0, 0},   {"E", 1, 0},  {"EM", 1, 0},   {"ES", 1, 1},    {"ESS", 1, 1},
        {"ESX", 0, 0}, {"EX", 0, 0}, {"ESXS", 0, 0}, {"ESXES", 1, 1}, {"SE", 1, 0},
    };
    auto graph = makeGraph(400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // The graph is reused, and a case such as ES ends with both flags set; this returns them
        // to 0 before the next sequence.
        SendMessageA(graph->hwnd, WM_EXITSIZEMOVE, 0, 0);
        for (const char* s = c.steps; *s; ++s) {
            const UINT message = *s == 'E'   ? WM_ENTERSIZEMOVE
                                 : *s == 'S' ? WM_SIZE
                                 : *s == 'M' ? WM_MOVE
                                             : WM_EXITSIZEMOVE;
            // The size sent is the one the graph already has, so the flag must follow from the
            // message itself and not from a change in dimensions.
            SendMessageA(graph->hwnd, message, 0, MAKELPARAM(400, 300));
        }
        EXPECT_EQ(c.inSizeMove, graph->inSizeMove);
        EXPECT_EQ(c.resized, graph->resizedDuringSizeMove);
    }
}

// Compares two surfaces before and after each operation: the back buffer, where drawing happens,
// and the window's pixels, which change only when something is presented.
TEST_F(GraphWindow, OnlyPresentingOperationsReachTheScreen) {
    struct Case {
        const char* name;
        std::function<void(ZRGraph2D&)> act;
        bool backBufferChanges;
        bool windowChanges;
    };
    // The two range setters differ on purpose in this table: setXRange leaves both surfaces alone,
    // while setYRange draws and presents. A caller changing both should therefore set x first, as
    // the tests here do.
    const Case cases[] = {
        {"redraw without presenting", [](ZRGraph2D& g) { g.redraw(false); }, true, false},
        {"redraw presenting", [](ZRGraph2D& g) { g.redraw(true); }, true, true},
        {"caption text", [](ZRGraph2D& g) { g.setCaptionText("Title", 1); }, true, false},
        {"margins", [](ZRGraph2D& g) { g.drawMargins(); }, true, false},
        {"x range draws nothing", [](ZRGraph2D& g) { g.setXRange(-2, 2); }, false, false},
        {"y range presents", [](ZRGraph2D& g) { g.setYRange(-2, 2); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto graph = makeGraph(400, 300);
        graph->setXRange(-1, 1);
        graph->setYRange(-1, 1);
        pumpMessages();
        const PixelImage shownBefore = grabWindow(graph->hwnd);
        const PixelImage backBefore = backBuffer(*graph);
        // Both surfaces must start out equal, or a later difference on the window could be an old
        // paint arriving late.
        ASSERT_EQ(backBefore.pixels, shownBefore.pixels);
        // Setting the colours alone draws nothing. It makes any later drawing of the axis bands or
        // margins visible as changed pixels.
        graph->style->axisBackColor = 0xFFE00000;
        graph->style->marginBackColor = 0xFF00E000;

        c.act(*graph);
        pumpMessages();
        EXPECT_EQ(c.backBufferChanges, backBuffer(*graph).pixels != backBefore.pixels);
        EXPECT_EQ(c.windowChanges, grabWindow(graph->hwnd).pixels != shownBefore.pixels);

        InvalidateRect(graph->hwnd, nullptr, FALSE); // from now on the window shows the back buffer
        // Sends WM_PAINT at once, without waiting for the message loop, so the window can be
        // compared on the next line.
        UpdateWindow(graph->hwnd);
        EXPECT_EQ(backBuffer(*graph).pixels, grabWindow(graph->hwnd).pixels);
    }
}

// Tells two things apart for the bands of a polar graph: whether redraw fills them, by an axis
// colour that must not turn up, and whether it invalidates them, by blue pixels that must not
// reach the window.
TEST_F(GraphWindow, PolarRedrawLeavesTheAxisBandsAlone) {
    auto graph = makeGraph(400, 300);
    graph->polar = 1;
    graph->setPolarAngleRange(-45, 225);
    graph->bands = BandSizes(); // non-empty inner bands on a polar graph
    // The polar flag and band sizes were written directly, so the layout has to be worked out
    // again before anything is drawn with them.
    graph->computeLayout();
    graph->setXRange(-3 * pi / 8, 3 * pi / 8);
    graph->setYRange(0, 1);
    // Pending paints must be finished before the band is painted blue; a leftover one would copy
    // the blue to the window and fail the test for the wrong reason.
    pumpMessages();

    // Paint the left band in the back buffer behind the graph's back: only an invalidation shows it.
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 0xC0));
    RECT leftBand = {30, 30, 80, 270};
    FillRect(graph->backBufferDC, &leftBand, blue);
    DeleteObject(blue);
    graph->style->axisBackColor = 0xFFE00000;
    graph->redraw(true);
    pumpMessages();

    const PixelImage back = backBuffer(*graph);
    EXPECT_EQ(0, back.count(0xE00000)); // never filled
    // The band is 50 by 240, so all 12000 blue pixels must survive the redraw.
    EXPECT_EQ(50 * 240, back.count(0x0000C0, 30, 30, 80, 270));
    const PixelImage shown = grabWindow(graph->hwnd);
    EXPECT_EQ(0, shown.count(0x0000C0));              // never invalidated
    EXPECT_EQ(back.at(200, 150), shown.at(200, 150)); // the plot was
}

TEST_F(GraphWindow, ResizingToZeroHeightAndBack) {
    auto graph = makeGraph(400, 300);
    // Kept to check after both resizes that the region object was reused and not replaced.
    GpRegion* plot = graph->regions[PlotRegion].region;
    graph->gridDirty = 0; // only a relayout sets it again

    SetWindowPos(graph->hwnd, nullptr, 0, 0, 400, 0, SWP_NOMOVE | SWP_NOZORDER);
    pumpMessages();
    EXPECT_TRUE(sameRect(RECT{0, 0, 400, 0}, graph->clientRect));
    EXPECT_EQ(0, graph->gridDirty);                                               // no relayout, no redraw
    EXPECT_TRUE(sameRect(RECT{80, 80, 330, 220}, regionBox(*graph, PlotRegion))); // regions as they were
    // A surface of zero height has no bitmap, so drawing code must cope with null here until the
    // window has a size again.
    EXPECT_EQ(nullptr, graph->backBufferBitmap);
    EXPECT_EQ(nullptr, graph->gridCacheBitmap);
    graph->redraw(true); // an owner's redraw while empty shows nothing and does no harm

    // Marks the repaint: only margins drawn after this point can have this colour.
    graph->style->marginBackColor = 0xFF0000C0;
    SetWindowPos(graph->hwnd, nullptr, 0, 0, 500, 320, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(sameRect(RECT{0, 0, 500, 320}, graph->clientRect));
    EXPECT_EQ(plot, graph->regions[PlotRegion].region);
    // The plot keeps its distances from the edges: 80 left and top, 70 right, 80 bottom. So 400 by
    // 300 gave {80, 80, 330, 220}, and 500 by 320 gives 500 - 70 = 430 and 320 - 80 = 240.
    EXPECT_TRUE(sameRect(RECT{80, 80, 430, 240}, regionBox(*graph, PlotRegion)));
    const PixelImage shown = grabWindow(graph->hwnd);
    ASSERT_EQ(500, shown.width);
    // 160000 pixels in all, less 117000 inside the margins, leaves 43000. The inner 450 by 260 is
    // larger than the plot's 350 by 160 because it includes the axis bands.
    EXPECT_EQ(500 * 320 - 450 * 260, shown.count(0x0000C0)); // every margin pixel, repainted
    EXPECT_EQ(backBuffer(*graph).pixels, shown.pixels);
}

// Calls onPaint directly on a bitmap of the test's own, filled with green. Whatever is still green
// afterwards was not copied.
TEST_F(GraphWindow, PaintCopiesOnlyTheInvalidRectangle) {
    auto graph = makeGraph(400, 300);
    struct Case {
        const char* name;
        RECT paint;
        int copied;
    };
    const Case cases[] = {
        {"a rectangle", {10, 20, 30, 60}, 20 * 40},
        {"zero width", {10, 20, 10, 60}, 0},
        {"zero height", {10, 20, 30, 20}, 0},
        {"inverted", {30, 60, 10, 20}, 0},
    };
    HDC target = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 400;
    // A negative height makes the bitmap top-down, with row 0 at the top as in client coordinates.
    info.bmiHeader.biHeight = -300;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The original bitmap is kept because it must be selected back before the new one can be
    // deleted.
    HGDIOBJ old = SelectObject(target, dib);
    HBRUSH green = CreateSolidBrush(RGB(0, 0xFF, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT all = {0, 0, 400, 300};
        FillRect(target, &all, green);
        // Filled in by hand instead of by BeginPaint, so the test is free to choose rcPaint,
        // inverted rectangles included.
        PAINTSTRUCT paint = {};
        paint.hdc = target;
        paint.rcPaint = c.paint;
        graph->onPaint(target, paint);
        const PixelImage image = readSurface(target, 400, 300);
        // The first case copies 20 * 40 = 800 pixels, leaving 119200 green. The empty and inverted
        // ones must leave all 120000.
        EXPECT_EQ(400 * 300 - c.copied, image.count(0x00FF00));
        // This rectangle lies in the margin, so finding the margin colour there 800 times shows
        // that the pixels landed at their own position and weren't shifted.
        if (c.copied) {
            EXPECT_EQ(c.copied, image.count(marginRgb, 10, 20, 30, 60));
        }
    }
    DeleteObject(green);
    SelectObject(target, old);
    DeleteObject(dib);
    DeleteDC(target);
}

// A hidden graph must skip the drawing too, not just the presenting. During a resize it still
// draws into the back buffer but leaves the window as it is.
TEST_F(GraphWindow, RefreshDrawsOnlyAVisibleGraphAndPresentsOutsideAResize) {
    struct Case {
        const char* name;
        bool polar;
        bool hidden;
        bool resizing;
        bool drawn;
        bool shown;
    };
    const Case cases[] = {
        {"cartesian", false, false, false, true, true},
        {"polar", true, false, false, true, true},
        {"hidden", false, true, false, false, false},
        {"hidden polar", true, true, false, false, false},
        {"during a resize", false, false, true, true, false},
        {"polar during a resize", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto graph = makeGraph(400, 300);
        if (c.polar) {
            graph->polar = 1;
            graph->setPolarAngleRange(-45, 225);
            graph->setXRange(-3 * pi / 8, 3 * pi / 8);
            graph->setYRange(0, 1);
        } else {
            graph->setXRange(-1, 1);
            graph->setYRange(-1, 1);
        }
        pumpMessages();
        if (c.hidden) ShowWindow(graph->hwnd, SW_HIDE);
        // Stands in for a real move/size loop; the flag alone has to hold back the presenting.
        graph->resizedDuringSizeMove = c.resizing ? 1 : 0;
        const PixelImage backBefore = backBuffer(*graph);
        const PixelImage shownBefore = grabWindow(graph->hwnd);
        // Without a new colour, a redraw of the same data would give the same pixels and go
        // unnoticed.
        graph->style->plotBackColor = 0xFF0000C0;

        graph->refresh();
        pumpMessages();
        EXPECT_EQ(c.drawn, backBuffer(*graph).pixels != backBefore.pixels);
        // A hidden window has nothing on the screen to compare, so only the back buffer is checked
        // for it.
        if (!c.hidden) {
            EXPECT_EQ(c.shown, grabWindow(graph->hwnd).pixels != shownBefore.pixels);
        }
    }
}
