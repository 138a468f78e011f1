// The GDI+ flat interface and small holders for the drawing objects that live inside one
// drawing call. Statuses are kept with the object they concern and never read by the graph.
#pragma once

#include <windows.h>

#include <gdiplus.h>

using namespace Gdiplus::DllExports;
using Gdiplus::GpBitmap;
using Gdiplus::GpBrush;
using Gdiplus::GpFont;
using Gdiplus::GpFontFamily;
using Gdiplus::GpGraphics;
using Gdiplus::GpImage;
using Gdiplus::GpMatrix;
using Gdiplus::GpPath;
using Gdiplus::GpPen;
using Gdiplus::GpPointF;
using Gdiplus::GpRectF;
using Gdiplus::GpRegion;
using Gdiplus::GpSolidFill;
using Gdiplus::GpStatus;
using Gdiplus::GpStringFormat;

// A graphics object on a device context, with the last failing status of the pass.
struct DrawingSurface {
    GpGraphics* graphics = nullptr;
    GpStatus lastStatus = Gdiplus::Ok;

    explicit DrawingSurface(HDC dc) { note(GdipCreateFromHDC(dc, &graphics)); }
    ~DrawingSurface() {
        if (graphics) GdipDeleteGraphics(graphics);
    }
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;
    void note(GpStatus s) {
        if (s != Gdiplus::Ok) lastStatus = s;
    }
};

// A region that persists in the graph (layout) with its last failing status.
struct GraphRegion {
    GpRegion* region = nullptr;
    GpStatus lastStatus = Gdiplus::Ok;
    void note(GpStatus s) {
        if (s != Gdiplus::Ok) lastStatus = s;
    }
};

struct PenHolder {
    GpPen* pen = nullptr;
    GpStatus lastStatus = Gdiplus::Ok;
    PenHolder(Gdiplus::ARGB color, float width) {
        note(GdipCreatePen1(color, width, Gdiplus::UnitWorld, &pen));
    }
    ~PenHolder() {
        if (pen) GdipDeletePen(pen);
    }
    PenHolder(const PenHolder&) = delete;
    PenHolder& operator=(const PenHolder&) = delete;
    void note(GpStatus s) {
        if (s != Gdiplus::Ok) lastStatus = s;
    }
};

struct BrushHolder {
    GpSolidFill* brush = nullptr;
    GpStatus lastStatus = Gdiplus::Ok;
    explicit BrushHolder(Gdiplus::ARGB color) { note(GdipCreateSolidFill(color, &brush)); }
    ~BrushHolder() {
        if (brush) GdipDeleteBrush(brush);
    }
    BrushHolder(const BrushHolder&) = delete;
    BrushHolder& operator=(const BrushHolder&) = delete;
    void note(GpStatus s) {
        if (s != Gdiplus::Ok) lastStatus = s;
    }
};

struct PathHolder {
    GpPath* path = nullptr;
    GpStatus lastStatus = Gdiplus::Ok;
    explicit PathHolder(Gdiplus::FillMode mode = Gdiplus::FillModeAlternate) {
        note(GdipCreatePath(mode, &path));
    }
    ~PathHolder() {
        if (path) GdipDeletePath(path);
    }
    PathHolder(const PathHolder&) = delete;
    PathHolder& operator=(const PathHolder&) = delete;
    void note(GpStatus s) {
        if (s != Gdiplus::Ok) lastStatus = s;
    }
};

struct MatrixHolder {
    GpMatrix* matrix = nullptr;
    GpStatus lastStatus = Gdiplus::Ok;
    MatrixHolder() = default;
    ~MatrixHolder() {
        if (matrix) GdipDeleteMatrix(matrix);
    }
    MatrixHolder(const MatrixHolder&) = delete;
    MatrixHolder& operator=(const MatrixHolder&) = delete;
    void note(GpStatus s) {
        if (s != Gdiplus::Ok) lastStatus = s;
    }
};
