#include "scopehost/hostlib/Snapshot.h"

#include <gdiplus.h>

#include <cstdint>
#include <cwchar>
#include <vector>

#include "scopehost/hostlib/EffectModule.h"
#include "scopehost/hostlib/HostPaths.h"
#include "scopehost/hostlib/OutputFile.h"

namespace gp = Gdiplus::DllExports;

namespace {

bool pngEncoder(CLSID& clsid) {
    UINT count = 0, bytes = 0;
    if (gp::GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<uint8_t> storage(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (gp::GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

// Owns the DIB section and its memory DC for one picture.
struct Picture {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;
    ~Picture() {
        if (dc && previous) SelectObject(dc, previous);
        if (dc) DeleteDC(dc);
        if (bitmap) DeleteObject(bitmap);
    }
};

} // namespace

GdiplusScope::GdiplusScope() {
    Gdiplus::GdiplusStartupInput input;
    running = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
}

GdiplusScope::~GdiplusScope() {
    if (running) Gdiplus::GdiplusShutdown(token);
}

bool saveClientPng(HWND window, const std::string& path, int& width, int& height, std::string& error,
                   std::string* keptPart) {
    RECT client = {0, 0, 0, 0};
    if (!window || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) {
        error = "the effect's window has no client area to picture";
        return false;
    }
    width = client.right;
    height = client.bottom;

    Picture picture;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    picture.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    picture.dc = CreateCompatibleDC(nullptr);
    if (!picture.bitmap || !picture.dc || !bits) {
        error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture surface";
        return false;
    }
    picture.bits = static_cast<uint32_t*>(bits);
    picture.previous = SelectObject(picture.dc, picture.bitmap);

    HDC windowDC = GetDC(window);
    const BOOL copied = windowDC && BitBlt(picture.dc, 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
    const DWORD copyError = GetLastError();
    if (windowDC) ReleaseDC(window, windowDC);
    GdiFlush();
    if (!copied) {
        error = "cannot copy the window's pixels: " + hostlib::lastErrorText(copyError);
        return false;
    }
    // BitBlt leaves the top byte 0; make every pixel opaque whatever GDI+ takes the DIB for.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
        picture.bits[i] |= 0xFF000000u;

    CLSID png;
    if (!pngEncoder(png)) {
        error = "GDI+ offers no PNG encoder";
        return false;
    }
    Gdiplus::GpBitmap* image = nullptr;
    Gdiplus::GpStatus status = gp::GdipCreateBitmapFromHBITMAP(picture.bitmap, nullptr, &image);
    if (status != Gdiplus::Ok || !image) {
        error = "GDI+ cannot take the picture (status " + std::to_string(status) + ")";
        return false;
    }
    const std::string part = partPathOf(path);
    status = gp::GdipSaveImageToFile(image, systemPath(part).c_str(), &png, nullptr);
    const DWORD code = GetLastError();
    gp::GdipDisposeImage(image);
    if (status != Gdiplus::Ok) {
        removeFile(part);
        error =
            "cannot write " + path + ": " +
            (status == Gdiplus::Win32Error ? systemReason(code) : "GDI+ status " + std::to_string(status));
        return false;
    }
    if (keptPart) {
        *keptPart = part;
        return true;
    }
    return commitPart(part, path, error);
}

bool findPngEncoder(CLSID& clsid) {
    return pngEncoder(clsid);
}
