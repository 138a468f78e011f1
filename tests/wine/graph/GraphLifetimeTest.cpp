// Construction and destruction: the window, the module-wide graph count, GDI+ and the window class.
#include "graph/Caption.h"
#include "graph/GraphWindow.h"
#include "tests/wine/common/GraphFixture.h"

namespace {

// GetClassInfoA needs a structure to write into, so a caller who only wants the yes or no gets a
// scratch one. The class is looked up under this module's handle, the same one it has to be
// registered with to be found.
bool classRegistered(WNDCLASSA* info = nullptr) {
    WNDCLASSA local = {};
    return GetClassInfoA(GetModuleHandleA(nullptr), graphWindowClassName, info ? info : &local) != 0;
}

} // namespace

using GraphLifetime = GraphTest;

// Runs the whole life of four graphs once per destruction order. The start and stop counters are
// compared with their values at the start of each round, because they keep growing: each round
// adds one to both.
TEST_F(GraphLifetime, FourGraphsStartGdiplusOnceAndStopItAfterTheLastInAnyOrder) {
    struct Order {
        const char* name;
        int destroy[4];
    };
    const Order orders[] = {
        {"first created first", {0, 1, 2, 3}},
        {"last created first", {3, 2, 1, 0}},
        {"middle ones first", {1, 2, 0, 3}},
        {"mixed", {2, 0, 3, 1}},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        const GraphModuleState before = graphModuleState();
        // A count above zero means a graph outlived an earlier round or test, which would shift
        // every number below, so the test stops here.
        ASSERT_EQ(0, before.graphCount);
        EXPECT_FALSE(classRegistered());

        std::unique_ptr<LumivectorGraph> graphs[4];
        for (int i = 0; i < 4; ++i) {
            graphs[i] = makeGraph<LumivectorGraph>(200 + 10 * i, 150);
            ASSERT_NE(nullptr, graphs[i]->hwnd);
            EXPECT_TRUE(classRegistered());
            // Checked after each creation, not just at the end: the first graph raises the counter
            // by one and the other three must leave it there.
            EXPECT_EQ(before.gdiplusStartups + 1, graphModuleState().gdiplusStartups);
        }
        const GraphModuleState live = graphModuleState();
        EXPECT_EQ(4, live.graphCount);
        EXPECT_NE(0u, live.gdiplusToken);
        EXPECT_EQ(before.gdiplusShutdowns, live.gdiplusShutdowns);

        for (int k = 0; k < 4; ++k) {
            // k is the number of graphs already gone and order.destroy[k] the slot to empty next.
            // In the mixed order, k = 0 destroys graph 2 and leaves 3; k = 3 destroys graph 1,
            // leaves 0, and only then may GDI+ stop and the class go.
            graphs[order.destroy[k]].reset();
            const GraphModuleState now = graphModuleState();
            const bool last = k == 3;
            EXPECT_EQ(3 - k, now.graphCount);
            EXPECT_EQ(live.gdiplusStartups, now.gdiplusStartups);
            EXPECT_EQ(before.gdiplusShutdowns + (last ? 1 : 0), now.gdiplusShutdowns);
            EXPECT_EQ(live.gdiplusToken, now.gdiplusToken); // the shut-down uses the start-up's token
            EXPECT_EQ(!last, classRegistered());
        }
    }
}

TEST_F(GraphLifetime, ConstructionLeavesAShownLaidOutGraphWithItsCaptions) {
    auto graph = makeGraph(400, 300);

    WNDCLASSA info = {};
    ASSERT_TRUE(classRegistered(&info));
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), info.style);
    EXPECT_EQ(&graphWindowProc, info.lpfnWndProc);
    EXPECT_EQ(nullptr, info.hbrBackground); // never erased: every pixel comes from the back buffer
    EXPECT_NE(nullptr, info.hCursor);

    ASSERT_NE(nullptr, graph->hwnd);
    EXPECT_EQ(parent.hwnd, GetParent(graph->hwnd));
    EXPECT_TRUE(IsWindowVisible(graph->hwnd));
    // Only the upper 16 bits hold the general WS_ styles; the lower half belongs to the window
    // class and is masked off.
    EXPECT_EQ(static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              GetWindowLongPtrA(graph->hwnd, GWL_STYLE) & 0xFFFF0000);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(graph.get()), GetWindowLongPtrA(graph->hwnd, GWLP_USERDATA));
    EXPECT_TRUE(sameRect(RECT{0, 0, 400, 300}, graph->clientRect));
    EXPECT_NE(nullptr, graph->backBufferDC);
    EXPECT_NE(nullptr, graph->gridCacheDC);
    for (const GraphRegion& r : graph->regions)
        EXPECT_NE(nullptr, r.region);

    struct Expected {
        const char* name;
        const Caption* caption;
        LayoutRegion band;
        int vertical;
    };
    // The vertical column separates the y caption, which runs along the left margin, from the
    // other two.
    const Expected captions[] = {
        {"title", graph->titleCaption, TopMarginRegion, 0},
        {"x caption", graph->xCaption, BottomMarginRegion, 0},
        {"y caption", graph->yCaption, LeftMarginRegion, 1},
    };
    for (const Expected& e : captions) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(nullptr, e.caption);
        EXPECT_EQ(&graph->regions[e.band], e.caption->region);
        EXPECT_EQ(e.vertical, e.caption->vertical);
        EXPECT_STREQ(L"Arial", e.caption->fontName);
        EXPECT_EQ(10, e.caption->fontSize);
        EXPECT_EQ(0xFFFFFFFFu, e.caption->textColor);
        EXPECT_EQ(0, e.caption->textLength);
    }
}

// Covers the case where the window dies before its graph object, as happens when an owner closes
// the parent first.
TEST_F(GraphLifetime, AGraphWhoseWindowWentWithItsParentForgetsTheHandle) {
    auto other = std::make_unique<TestParentWindow>(300, 200);
    auto graph = makeGraph(200, 100, other->hwnd);
    ASSERT_NE(nullptr, graph->hwnd);
    other.reset(); // destroys the graph's window too
    EXPECT_EQ(nullptr, graph->hwnd);
    graph.reset(); // must not destroy a handle that may since belong to another window
    // The count must drop with the object, even though its window was already gone.
    EXPECT_EQ(0, graphModuleState().graphCount);
}
