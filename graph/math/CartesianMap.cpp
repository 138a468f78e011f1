#include "graph/math/CartesianMap.h"

#include <cmath>

namespace {

// A GDI+ matrix: m11, m12, m21, m22, dx, dy, in single precision.
struct FloatMatrix {
    float m[6];
};

// prepend(a, b): the matrix that applies a first, then b; each element rounded to float as GDI+ does.
FloatMatrix multiply(const FloatMatrix& a, const FloatMatrix& b) {
    FloatMatrix r;
    r.m[0] = a.m[0] * b.m[0] + a.m[1] * b.m[2];
    r.m[1] = a.m[0] * b.m[1] + a.m[1] * b.m[3];
    r.m[2] = a.m[2] * b.m[0] + a.m[3] * b.m[2];
    r.m[3] = a.m[2] * b.m[1] + a.m[3] * b.m[3];
    r.m[4] = a.m[4] * b.m[0] + a.m[5] * b.m[2] + b.m[4];
    r.m[5] = a.m[4] * b.m[1] + a.m[5] * b.m[3] + b.m[5];
    return r;
}

FloatMatrix composed(const CartesianSteps& s) {
    const FloatMatrix identity{{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}};
    const FloatMatrix toPlot{{1.0f, 0.0f, 0.0f, 1.0f, s.translateX, s.translateY}};
    const FloatMatrix scale{{s.scaleX, 0.0f, 0.0f, s.scaleY, 0.0f, 0.0f}};
    const FloatMatrix toOrigin{{1.0f, 0.0f, 0.0f, 1.0f, s.offsetX, s.offsetY}};
    // Prepend order: the last step applies first.
    FloatMatrix m = multiply(toPlot, identity);
    m = multiply(scale, m);
    return multiply(toOrigin, m);
}

} // namespace

CartesianSteps cartesianSteps(const IRect& plotRect, double xMin, double xMax, double yMin, double yMax) {
    CartesianSteps s;
    s.translateX = static_cast<float>(plotRect.left);
    s.translateY = static_cast<float>(plotRect.bottom);
    s.scaleX = static_cast<float>((static_cast<double>(plotRect.right) - plotRect.left) / (xMax - xMin));
    s.scaleY = static_cast<float>(-(static_cast<double>(plotRect.bottom) - plotRect.top) / (yMax - yMin));
    s.offsetX = -static_cast<float>(xMin);
    s.offsetY = -static_cast<float>(yMin);
    return s;
}

bool cartesianStepsUsable(const CartesianSteps& s) {
    const float v[6] = {s.translateX, s.translateY, s.scaleX, s.scaleY, s.offsetX, s.offsetY};
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return s.scaleX != 0.0f && s.scaleY != 0.0f;
}

FPoint mapCartesian(const CartesianSteps& s, float x, float y) {
    const FloatMatrix m = composed(s);
    const float px = x * m.m[0] + y * m.m[2] + m.m[4];
    const float py = x * m.m[1] + y * m.m[3] + m.m[5];
    return FPoint{px, py};
}

void mapCartesianPoints(const CartesianSteps& s, FPoint* points, int count) {
    if (!points) return;
    const FloatMatrix m = composed(s);
    for (int i = 0; i < count; ++i) {
        const float x = points[i].X, y = points[i].Y;
        points[i] = FPoint{x * m.m[0] + y * m.m[2] + m.m[4], x * m.m[1] + y * m.m[3] + m.m[5]};
    }
}
