#pragma once

// Point and rectangle types shared by the graph's platform-free math and its GDI+ side.

struct FPoint { // same layout as GDI+'s GpPointF, so arrays pass straight to the flat API
    float X;
    float Y;
};

struct IPoint {
    int x;
    int y;
};

struct IRect { // client pixels, y growing downwards
    int left;
    int top;
    int right;
    int bottom;
};

static_assert(sizeof(FPoint) == 2 * sizeof(float), "FPoint must match GpPointF");
static_assert(sizeof(IPoint) == 2 * sizeof(int), "IPoint must match POINT");
static_assert(sizeof(IRect) == 4 * sizeof(int), "IRect must match RECT");
