/*
 * Reads a window's pixels through Xlib, copies them one by one into a cairo RGB24 surface and
 * saves that as a PNG. It returns false when the attributes, the image, the write or the rename
 * fails.
 */
#pragma once
// A window's pixels as the X server shows them, written to a PNG file (temporary name, then
// renamed). For the UI's tests.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo/cairo.h>

#include <cstdint>
#include <cstdio>
#include <string>

inline bool grabWindow(Display* display, Window window, const char* path) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, a.width, a.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Rows start at multiples of cairo's stride, and the mask clears the top byte, which RGB24
    // leaves unused.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    // Cairo must be told of pixels written behind its back.
    cairo_surface_mark_dirty(s);
    const std::string part = std::string(path) + ".part";
    // A failed write skips the rename, so path never receives a partial PNG.
    const bool ok = cairo_surface_write_to_png(s, part.c_str()) == CAIRO_STATUS_SUCCESS &&
                    std::rename(part.c_str(), path) == 0;
    cairo_surface_destroy(s);
    XDestroyImage(image);
    return ok;
}
