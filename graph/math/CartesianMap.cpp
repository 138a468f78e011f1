#include "graph/math/CartesianMap.h"

#include <cmath>

namespace {

// A GDI+ matrix: m11, m12, m21, m22, dx, dy, in single precision.
struct FloatMatrix {
    float m[6];
};

// GDI+ evaluates each sum in double precision and rounds it to float once, when it is stored.
float sum(double a, double b, double c = 0.0) {
    return static_cast<float>(a + b + c);
}

// prepend(a, b): the matrix that applies a first, then b; each element rounded to float as GDI+ does.
FloatMatrix multiply(const FloatMatrix& a, const FloatMatrix& b) {
    FloatMatrix r;
    r.m[0] = sum(double(a.m[0]) * b.m[0], double(a.m[1]) * b.m[2]);
    r.m[1] = sum(double(a.m[0]) * b.m[1], double(a.m[1]) * b.m[3]);
    r.m[2] = sum(double(a.m[2]) * b.m[0], double(a.m[3]) * b.m[2]);
    r.m[3] = sum(double(a.m[2]) * b.m[1], double(a.m[3]) * b.m[3]);
    r.m[4] = sum(double(a.m[4]) * b.m[0], double(a.m[5]) * b.m[2], b.m[4]);
    r.m[5] = sum(double(a.m[4]) * b.m[1], double(a.m[5]) * b.m[3], b.m[5]);
    return r;
}

FPoint apply(const FloatMatrix& m, float x, float y) {
    return FPoint{sum(double(x) * m.m[0], double(y) * m.m[2], m.m[4]),
                  sum(double(x) * m.m[1], double(y) * m.m[3], m.m[5])};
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
    return apply(composed(s), x, y);
}

void mapCartesianPoints(const CartesianSteps& s, FPoint* points, int count) {
    if (!points) return;
    const FloatMatrix m = composed(s);
    for (int i = 0; i < count; ++i)
        points[i] = apply(m, points[i].X, points[i].Y);
}
