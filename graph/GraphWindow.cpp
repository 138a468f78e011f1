// The graph window: class registration, the procedure, and the default bodies of the 21 virtual operations.
#include "graph/GraphWindow.h"

#include <windowsx.h>

#include "graph/ZRGraph2D.h"

const char graphWindowClassName[] = "ZR_MYGRAPH2D_Lumivector";

bool registerGraphWindowClass(HINSTANCE instance) {
    WNDCLASSA wc = {};
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; the two redraw styles invalidate
    // the whole client area when its width or height changes.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = graphWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = graphWindowClassName; // no background brush: every pixel comes from onPaint
    if (RegisterClassA(&wc)) return true;
    // Registration fails when the class already exists in this instance, so a successful lookup
    // counts as success too.
    WNDCLASSA existing = {};
    return GetClassInfoA(instance, graphWindowClassName, &existing) != 0;
}

void unregisterGraphWindowClass(HINSTANCE instance) {
    UnregisterClassA(graphWindowClassName, instance);
}

namespace {

// Null until onCreate stores the pointer and again after WM_NCDESTROY clears it; the procedure
// then leaves messages to the default handling.
ZRGraph2D* attachedGraph(HWND window) {
    return reinterpret_cast<ZRGraph2D*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// A button press takes the keyboard focus and brings the graph above its siblings, once.
void grabFocus(HWND window) {
    // The focus test keeps later clicks in a focused graph from restacking it.
    if (GetFocus() == window || !IsWindowEnabled(window)) return;
    SetFocus(window);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace

LRESULT CALLBACK graphWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The graph pointer travels in the creation parameter because the user data is still empty
    // here. Messages sent before WM_CREATE, such as WM_NCCREATE, find no graph and get default
    // handling.
    if (message == WM_CREATE) {
        auto* graph = static_cast<ZRGraph2D*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (graph) graph->onCreate(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    ZRGraph2D* graph = attachedGraph(window);
    if (!graph) return DefWindowProcA(window, message, wParam, lParam);

    // Extracted as signed values, since coordinates left of or above the origin are negative: -5
    // would read as 65531 through LOWORD. Only the mouse cases use them.
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_MOVE:
        graph->onMove(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SIZE:
        graph->onSize(LOWORD(lParam), HIWORD(lParam), static_cast<int>(wParam));
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even when nothing is copied, because they validate the
        // update region; otherwise WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &paint);
        if (graph->hwnd) graph->onPaint(dc, paint);
        EndPaint(window, &paint);
        break;
    }
    case WM_KEYDOWN:
        // Key messages end with the graph's result and skip DefWindowProcA, unlike the cases that
        // break.
        return graph->onKeyDown(wParam, lParam);
    case WM_KEYUP:
        return graph->onKeyUp(wParam, lParam);
    case WM_COMMAND:
        graph->onCommand(wParam, lParam);
        break;
    case WM_TIMER:
        graph->onTimer(wParam, lParam);
        break;
    case WM_MOUSEMOVE:
        graph->onMouseMove(x, y, wParam);
        break;
    case WM_LBUTTONDOWN:
        grabFocus(window);
        graph->onLButtonDown(x, y, wParam);
        break;
    case WM_LBUTTONUP:
        graph->onLButtonUp(x, y, wParam);
        break;
    case WM_LBUTTONDBLCLK:
        graph->onLButtonDblClk(x, y, wParam);
        break;
    case WM_RBUTTONDOWN:
        grabFocus(window);
        graph->onRButtonDown(x, y, wParam);
        break;
    case WM_RBUTTONUP:
        graph->onRButtonUp(x, y, wParam);
        break;
    case WM_MOUSEWHEEL: {
        POINT p = {x, y}; // the wheel message carries screen coordinates
        ScreenToClient(window, &p);
        graph->onMouseWheel(p.x, p.y, wParam);
        break;
    }
    case WM_ENTERSIZEMOVE:
        graph->onEnterSizeMove();
        break;
    case WM_EXITSIZEMOVE:
        graph->onExitSizeMove();
        break;
    case WM_MOUSEHOVER:
        graph->onMouseHover(x, y);
        break;
    case WM_MOUSELEAVE:
        graph->onMouseLeave();
        break;
    case WM_NCDESTROY:
        // Destroyed from outside (with its parent): the graph must not use or destroy the handle again.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        graph->hwnd = nullptr;
        break;
    default:
        // WM_APP is 0x8000, so this also takes messages from RegisterWindowMessage, which start at
        // 0xC000. Lower unlisted ones, including the WM_USER range, go to the default handling.
        if (message >= WM_APP) return graph->onUserMessage(window, message, wParam, lParam);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Attaches the graph to its window and prepares both surfaces. The user data must be set before
// UpdateWindow, which sends WM_PAINT at once and needs attachedGraph to find this object.
void ZRGraph2D::onCreate(HWND window) {
    hwnd = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    HDC windowDC = GetDC(window);
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    // Frees the surfaces of an earlier window, if there was one, before their handles are
    // overwritten.
    releaseSurfaces();
    backBufferDC = CreateCompatibleDC(windowDC);
    gridCacheDC = CreateCompatibleDC(windowDC);
    replaceSurfaceBitmaps(client.right, client.bottom);
    {
        // The inner scope deletes the GDI+ graphics object before plain GDI uses the same DC
        // again.
        DrawingSurface surface(backBufferDC);
        if (surface.graphics) surface.note(GdipGraphicsClear(surface.graphics, 0xFF000000));
    }
    SetBkMode(backBufferDC, TRANSPARENT);
    ReleaseDC(window, windowDC);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// Copies just the invalid rectangle. Back buffer and client area share one coordinate system, so
// source and target positions are equal; nothing is drawn anew here.
void ZRGraph2D::onPaint(HDC dc, PAINTSTRUCT paint) {
    const RECT& r = paint.rcPaint;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w > 0 && h > 0) BitBlt(dc, r.left, r.top, w, h, backBufferDC, r.left, r.top, SRCCOPY);
}

void ZRGraph2D::onEnterSizeMove() {
    inSizeMove = 1;
}

// Ignores the message's values and reads the client rectangle instead. The bitmaps are replaced
// before layout and drawing, so that drawing goes into a buffer of the new size.
void ZRGraph2D::onSize(int, int, int) {
    if (inSizeMove) resizedDuringSizeMove = 1;
    GetClientRect(hwnd, &clientRect);
    // Also runs for an empty size: no bitmap can be made then, so the old ones are released and
    // backBufferPixels becomes empty.
    replaceSurfaceBitmaps(clientRect.right, clientRect.bottom);
    // Minimised or zero-sized: nothing to lay out or draw until a real size arrives.
    if (clientRect.right <= clientRect.left || clientRect.bottom <= clientRect.top) return;
    resetDrawing();
    computeLayout();
    drawMargins();
    redraw(false);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

void ZRGraph2D::onMove(int, int) {}

// Neither flag is tested, so the plot is rendered after a plain move as well as after a resize.
void ZRGraph2D::onExitSizeMove() {
    resizedDuringSizeMove = 0;
    inSizeMove = 0;
    resetDrawing();
    renderPlot(true); // series and tick marks come back, on the new grid
}

// The empty defaults let a derived graph override just what it needs. For these messages the
// procedure still calls DefWindowProcA afterwards.
void ZRGraph2D::onTimer(WPARAM, LPARAM) {}
void ZRGraph2D::onLButtonDown(int, int, WPARAM) {}
void ZRGraph2D::onLButtonUp(int, int, WPARAM) {}
void ZRGraph2D::onLButtonDblClk(int, int, WPARAM) {}
void ZRGraph2D::onRButtonDown(int, int, WPARAM) {}
void ZRGraph2D::onRButtonUp(int, int, WPARAM) {}
void ZRGraph2D::onMouseMove(int, int, WPARAM) {}
void ZRGraph2D::onMouseWheel(int, int, WPARAM) {}
void ZRGraph2D::onMouseLeave() {}
void ZRGraph2D::onMouseHover(int, int) {}
// The 0 goes straight back to Windows as the message's result, marking the key as handled.
LRESULT ZRGraph2D::onKeyDown(WPARAM, LPARAM) {
    return 0;
}
LRESULT ZRGraph2D::onKeyUp(WPARAM, LPARAM) {
    return 0;
}
void ZRGraph2D::onCommand(WPARAM, LPARAM) {}
LRESULT ZRGraph2D::onUserMessage(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
void ZRGraph2D::drawPlotHook(DrawingSurface&, GpMatrix*, GpMatrix*) {}
