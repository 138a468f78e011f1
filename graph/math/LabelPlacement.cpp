#include "graph/math/LabelPlacement.h"

#include <climits>
#include <cmath>

namespace {

// A label value is rounded to float before it is mapped, which leaves an anchor on an axis through
// the centre up to a few 1e-5 px off it; within this much it still counts as on the axis.
constexpr float onAxisTolerance = 0.01f;

int sideAlignment(float anchor, float centre) {
    if (anchor > centre + onAxisTolerance) return AlignNear;
    if (anchor < centre - onAxisTolerance) return AlignFar;
    return AlignCenter; // on the axis (or not a number)
}

int clampToInt(double v) {
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

int labelGap(int tickFontSize) {
    const int gap = (tickFontSize + 1) / 2;
    return gap < 2 ? 2 : gap;
}

bool xLabelFits(float x, float w, int& lastRight) {
    const float left = std::floor(x - w / 2);
    if (!(static_cast<double>(left) > lastRight)) return false; // touching or overlapping, or not a number
    lastRight = clampToInt(std::ceil(x + w / 2));
    return true;
}

float customLabelAnchorX(const IRect& plotRect, double v, double xMin, double xMax) {
    const float left = static_cast<float>(plotRect.left);
    const float right = static_cast<float>(plotRect.right);
    const float fv = static_cast<float>(v);
    const float fMin = static_cast<float>(xMin);
    const float fMax = static_cast<float>(xMax);
    return left + (fv - fMin) * (right - left) / (fMax - fMin);
}

FPoint polarLabelAnchor(const PolarGeometry& g, const IRect& plotRect, double v, int gap) {
    const double unitsPerPixelY = (g.yMax - g.yMin) / (plotRect.bottom + 1e-20 - plotRect.top);
    const FPoint source{static_cast<float>(v), static_cast<float>(g.yMin - gap * unitsPerPixelY)};
    FPoint anchor;
    mapPolarPoints(g, &source, 1, &anchor);
    return anchor;
}

void polarLabelAlignment(FPoint anchor, int cx, int cy, int& align, int& lineAlign) {
    align = sideAlignment(anchor.X, static_cast<float>(cx));
    lineAlign = sideAlignment(anchor.Y, static_cast<float>(cy));
}
