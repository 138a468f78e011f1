/*
 * Copies GDI surfaces into plain pixel arrays, and provides the shown parent window and the
 * message loop that tests need before anything is painted. grabWindow hands a window's device
 * context to readSurface, which does the copying for both.
 */
#include "tests/wine/common/Pixels.h"

// Parts of the rectangle outside the image are skipped, so callers may pass a box that crosses an
// edge.
int PixelImage::count(uint32_t rgb, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (inside(x, y) && at(x, y) == (rgb & 0xFFFFFF)) ++n;
    return n;
}

PixelImage readSurface(HDC dc, int w, int h) {
    PixelImage img;
    if (w <= 0 || h <= 0) return img;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height puts the top row first in memory.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    // GDI may batch drawing calls; the flush completes the BitBlt before bits is read directly.
    GdiFlush();
    img.width = w;
    img.height = h;
    // The pixels are copied out here because bits is gone once the DIB is deleted. Rows of 32-bit
    // pixels have no padding.
    img.pixels.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + w * h);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    return img;
}

PixelImage grabWindow(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    HDC dc = GetDC(window);
    PixelImage img = readSurface(dc, r.right, r.bottom);
    ReleaseDC(window, dc);
    return img;
}

namespace {
const char parentClass[] = "LumivectorTestParent";
LRESULT CALLBACK parentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}
} // namespace

TestParentWindow::TestParentWindow(int clientWidth, int clientHeight) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = parentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = parentClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassA(&wc); // a second registration fails harmlessly
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT r = {0, 0, clientWidth, clientHeight};
    // Grows the rectangle by the frame and caption, so the client area gets the requested size.
    AdjustWindowRectEx(&r, style, FALSE, 0);
    hwnd = CreateWindowExA(0, parentClass, "test", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                           nullptr, wc.hInstance, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
}

TestParentWindow::~TestParentWindow() {
    if (hwnd) DestroyWindow(hwnd);
}

void pumpMessages(int ms) {
    DWORD end = GetTickCount() + ms;
    do {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        // With ms at 0 the queue is emptied once, without sleeping. The signed difference below
        // stays right when the tick count wraps.
        if (ms > 0) Sleep(5);
    } while (ms > 0 && static_cast<int>(end - GetTickCount()) > 0);
}
