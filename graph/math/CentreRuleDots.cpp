#include "graph/math/CentreRuleDots.h"

#include "graph/math/ChartScene.h"

namespace {

// GDI+ fills a dot of markerDotDiameter on whole pixels and leaves out its right and bottom
// edges: about 25 pixels, what a disc 5.6 px across covers by pixel centres.
constexpr float filledDiameter = 5.6f;
constexpr int phaseSteps = 4; // a quarter pixel: few cells, so a dot finds its mask at once

DotStamps build(float diameter) {
    DotStamps s;
    for (int k = 1; k < phaseSteps; ++k) {
        s.xBreaks.push_back(static_cast<float>(k) / phaseSteps);
        s.yBreaks.push_back(static_cast<float>(k) / phaseSteps);
    }
    const double r2 = (diameter / 2.0) * (diameter / 2.0);
    for (int cy = 0; cy < phaseSteps; ++cy)
        for (int cx = 0; cx < phaseSteps; ++cx) {
            // The middle of the cell stands for all of its phases.
            const double fx = (cx + 0.5) / phaseSteps, fy = (cy + 0.5) / phaseSteps;
            DotStamps::Mask mask{};
            for (int dy = -DotStamps::reach; dy <= DotStamps::reach; ++dy)
                for (int dx = -DotStamps::reach; dx <= DotStamps::reach; ++dx) {
                    const double ex = dx - fx, ey = dy - fy;
                    if (ex * ex + ey * ey < r2)
                        mask[dy + DotStamps::reach] |= static_cast<uint16_t>(1u << (dx + DotStamps::reach));
                }
            s.masks.push_back(mask);
        }
    return s;
}

} // namespace

const DotStamps& centreRuleDotStamps() {
    static const DotStamps stamps = build(filledDiameter); // built once, thread-safe
    return stamps;
}
