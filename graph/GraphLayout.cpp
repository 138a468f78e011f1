// The nine layout regions. Created once; later layouts change the same region objects in place, so
// that whoever holds one (the captions) always sees the current shape.
#include "graph/ZRGraph2D.h"

namespace {

GpRegion* createPolygonRegion(const IPoint corners[4], GraphRegion& target) {
    POINT points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = POINT{corners[i].x, corners[i].y};
    GpRegion* region = nullptr;
    HRGN polygon = CreatePolygonRgn(points, 4, WINDING);
    if (polygon) {
        target.note(GdipCreateRegionHrgn(polygon, &region));
        DeleteObject(polygon);
    }
    if (!region) { // keep a region object to change in place later, empty for now
        target.note(GdipCreateRegion(&region));
        if (region) target.note(GdipSetEmpty(region));
    }
    return region;
}

// Infinite, then cut to the closed straight-edged curve through the corners.
void reshapeRegion(GpPath* path, const IPoint corners[4], GraphRegion& target) {
    static_assert(sizeof(IPoint) == sizeof(Gdiplus::Point), "IPoint must match GpPoint");
    target.note(GdipResetPath(path));
    target.note(GdipAddPathClosedCurve2I(path, reinterpret_cast<const Gdiplus::Point*>(corners), 4, 0.0f));
    target.note(GdipSetInfinite(target.region));
    target.note(GdipCombineRegionPath(target.region, path, Gdiplus::CombineModeIntersect));
}

} // namespace

void ZRGraph2D::computeLayout() {
    IPoint corners[LayoutRegionCount][4];
    layoutCorners(IRect{clientRect.left, clientRect.top, clientRect.right, clientRect.bottom}, bands,
                  corners);

    PathHolder path; // one path, reset and reused for every region of this call
    for (int r = 0; r < LayoutRegionCount; ++r) {
        GraphRegion& target = regions[r];
        if (!target.region)
            target.region = createPolygonRegion(corners[r], target);
        else if (path.path)
            reshapeRegion(path.path, corners[r], target);
    }
}
