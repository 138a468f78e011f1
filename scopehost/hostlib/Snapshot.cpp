/*
 * Pictures a window's client area, or takes a ready GDI+ bitmap, and writes it as a PNG file.
 * saveClientPng paints the optional strip and then the window into a DIB section, wraps that as a
 * GDI+ image and hands it to writePngFile, which encodes it in memory and passes the bytes to a
 * PartFile. GDI+ has to be running throughout, so a GdiplusScope must outlive these calls. A
 * failing step ends the work with false, and the two writers put a reason in error.
 */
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

// GDI+ is asked twice: first for the size of its encoder list, then for the list. The strings the
// entries point to, such as MimeType, lie in the same block, so storage is sized by bytes, not by
// count, and must live until the search ends.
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
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first, then the DC goes, then the bitmap. Each handle is tested because an early return may
    // leave the picture half made.
    ~Picture() {
        if (dc && previous) SelectObject(dc, previous);
        if (dc) DeleteDC(dc);
        if (bitmap) DeleteObject(bitmap);
    }
};

} // namespace

GdiplusScope::GdiplusScope() {
    Gdiplus::GdiplusStartupInput input;
    // token means something only after a successful start, which is why the destructor looks at
    // running before it shuts down.
    running = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
}

GdiplusScope::~GdiplusScope() {
    if (running) Gdiplus::GdiplusShutdown(token);
}

bool saveClientPng(HWND window, const std::string& path, int& width, int& height, std::string& error,
                   std::string* keptPart, const PictureStrip* strip) {
    RECT client = {0, 0, 0, 0};
    if (!window || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) {
        error = "the effect's window has no client area to picture";
        return false;
    }
    width = client.right;
    const int windowRows = client.bottom;
    // A missing strip or one with no rows adds nothing: 600 window rows and a 40-row strip give
    // 640, the strip in rows 600 to 639.
    height = windowRows + (strip && strip->rows > 0 ? strip->rows : 0);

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
    if (height > windowRows && strip->paint) {
        strip->paint(picture.dc, RECT{0, windowRows, width, height});
        GdiFlush();
    }

    HDC windowDC = GetDC(window);
    const BOOL copied = windowDC && BitBlt(picture.dc, 0, 0, width, windowRows, windowDC, 0, 0, SRCCOPY);
    // Read at once, since ReleaseDC and GdiFlush may replace the thread's last error.
    const DWORD copyError = GetLastError();
    if (windowDC) ReleaseDC(window, windowDC);
    // GDI may still hold batched drawing; the pixels can be touched through bits only after the
    // flush.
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
    const bool written = writePngFile(image, path, error, keptPart);
    gp::GdipDisposeImage(image);
    return written;
}

bool writePngFile(Gdiplus::GpBitmap* image, const std::string& path, std::string& error,
                  std::string* keptPart) {
    CLSID png;
    if (!pngEncoder(png)) {
        error = "GDI+ offers no PNG encoder";
        return false;
    }
    IStream* stream = nullptr;
    // TRUE ties the memory block to the stream: the last Release frees it, so the bytes are copied
    // out before that.
    if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK || !stream) {
        error = "cannot write " + path + ": no memory for the picture";
        return false;
    }
    std::string bytes;
    const Gdiplus::GpStatus status = gp::GdipSaveImageToStream(image, stream, &png, nullptr);
    HGLOBAL memory = nullptr;
    if (status == Gdiplus::Ok && GetHGlobalFromStream(stream, &memory) == S_OK) {
        // Stat gives the length written; the block itself may be larger.
        STATSTG stat = {};
        const void* at = GlobalLock(memory);
        if (at && stream->Stat(&stat, STATFLAG_NONAME) == S_OK)
            bytes.assign(static_cast<const char*>(at), static_cast<size_t>(stat.cbSize.QuadPart));
        if (at) GlobalUnlock(memory);
    }
    stream->Release();
    if (status != Gdiplus::Ok || bytes.empty()) {
        error = "cannot write " + path + ": GDI+ cannot encode the picture (status " +
                std::to_string(status) + ")";
        return false;
    }
    PartFile file;
    if (!file.open(path, error) || !file.write(bytes, error)) return false;
    if (!keptPart) return file.commit(error);
    if (!file.finish(error)) return false;
    *keptPart = file.part();
    file.release();
    return true;
}

bool findPngEncoder(CLSID& clsid) {
    return pngEncoder(clsid);
}
