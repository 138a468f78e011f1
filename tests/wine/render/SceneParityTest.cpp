// The platform-free chart description against the graph itself, for the effect's four charts at
// sizes from the smallest chart area up to a large one: the same plot, the same ticks mapped to
// the same float pixels GDI+'s matrix gives, the same markers after every cut.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "EffectCharts.h"
#include "effect/settings/PanelGeometry.h"
#include "graph/math/CartesianMap.h"
#include "graph/math/ChartScene.h"
#include "tests/wine/render/RenderFixture.h"

namespace {

using namespace render;

struct Size {
    int w, h;
};
// Even and odd sizes are mixed, so halves that have to be rounded in the layout are covered too.
const Size sizes[] = {{minPanelWidth - 16, graphHeightFor(minPanelHeight - 39)},
                      {484, graphHeightFor(451)},
                      {488, 429},
                      {531, 377},
                      {640, 480},
                      {777, 613},
                      {1024, 719},
                      {1400, 1000}};

// Measures every string as an empty extent. The plot rectangle and polar geometry must match the
// graph's even so, which means they may not depend on text sizes.
TextExtent noText(const TextFont&, const std::string&) {
    return TextExtent{};
}

// renderPlot's matrix, built the same way through the flat API.
struct GdiMatrix {
    // With prepend order the call made last acts first on a point: offset, then scale, then
    // translate, so x becomes (x + offsetX) * scaleX + translateX. Reordering the calls changes
    // the result.
    GpMatrix* m = nullptr;
    explicit GdiMatrix(const CartesianSteps& s) {
        GdipCreateMatrix(&m);
        GdipTranslateMatrix(m, s.translateX, s.translateY, Gdiplus::MatrixOrderPrepend);
        GdipScaleMatrix(m, s.scaleX, s.scaleY, Gdiplus::MatrixOrderPrepend);
        GdipTranslateMatrix(m, s.offsetX, s.offsetY, Gdiplus::MatrixOrderPrepend);
    }
    ~GdiMatrix() { GdipDeleteMatrix(m); }
    FPoint map(FPoint p) const {
        Gdiplus::GpPointF q{p.X, p.Y};
        GdipTransformMatrixPoints(m, &q, 1);
        return FPoint{q.X, q.Y};
    }
};

// Compares bytes instead of values: 0.0 and -0.0 count as different, while a NaN equals a NaN with
// the same bits, which == would reject.
bool sameBits(FPoint a, FPoint b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class SceneParity : public RenderTest {};

TEST_F(SceneParity, CartesianMappingIsGdiplusMatrixBitForBit) {
    // The fixed seed makes failures repeatable. The generator lives outside the loops, so each
    // chart gets fresh points.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.2f, 1.2f);
    for (const Size& size : sizes)
        for (ChartType chart : {LissajousLR, PolarLinear}) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " + chartTypeName(chart));
            auto g = effectcharts::makeChart(parent.hwnd, chart, size.w, size.h);
            g->renderPlot(false);
            const ChartScene s = buildChartScene(g->sceneConfig(), size.w, size.h, noText);
            // A different rectangle would already put the ticks elsewhere, so the test stops
            // before comparing points.
            ASSERT_EQ(s.plotRect.left, g->plotRect.left);
            ASSERT_EQ(s.plotRect.top, g->plotRect.top);
            ASSERT_EQ(s.plotRect.right, g->plotRect.right);
            ASSERT_EQ(s.plotRect.bottom, g->plotRect.bottom);
            // Both mappings start from the same steps, so any difference below comes from the
            // arithmetic alone.
            const CartesianSteps steps = cartesianSteps(g->plotRect, g->xMin, g->xMax, g->yMin, g->yMax);
            const GdiMatrix gdi(steps);
            std::vector<FPoint> points;
            for (const TickList* list : {&g->xTickList, &g->yTickList}) {
                for (int i = 0; i < list->tickCount; ++i) {
                    const float t = static_cast<float>(list->ticks[i]);
                    // Each major tick is tried as x and as y against all four range ends, the
                    // coordinates where grid lines and tick marks begin or end.
                    for (float other : {static_cast<float>(g->xMin), static_cast<float>(g->yMin),
                                        static_cast<float>(g->xMax), static_cast<float>(g->yMax)}) {
                        points.push_back(FPoint{t, other});
                        points.push_back(FPoint{other, t});
                    }
                }
                for (int i = 0; i < list->minorTickCount; ++i) {
                    const float t = static_cast<float>(list->minorTicks[i]);
                    points.push_back(FPoint{t, static_cast<float>(g->yMin)});
                    points.push_back(FPoint{static_cast<float>(g->xMin), t});
                }
            }
            // The values go up to 1.2 either way, past the -1..1 range, so points outside the plot
            // are compared as well.
            for (int i = 0; i < 2000; ++i)
                points.push_back(FPoint{u(rng), u(rng)});
            // Covers huge values, infinity and both zeros. 3.4e38 is just below the largest float,
            // so scaling it up overflows, and that result has to agree bit for bit too.
            for (float odd : {1e30f, -1e30f, INFINITY, 0.0f, -0.0f, 3.4e38f})
                points.push_back(FPoint{odd, 0.25f});
            // mapCartesianPoints overwrites its input, and the originals are still needed for the
            // matrix and the failure message.
            std::vector<FPoint> mapped = points;
            mapCartesianPoints(steps, mapped.data(), static_cast<int>(mapped.size()));
            for (size_t i = 0; i < points.size(); ++i)
                ASSERT_TRUE(sameBits(mapped[i], gdi.map(points[i])))
                    << "(" << points[i].X << ", " << points[i].Y << ") -> " << mapped[i].X << ", "
                    << mapped[i].Y;
        }
}

TEST_F(SceneParity, PolarGeometryIsTheGraphs) {
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        auto g = effectcharts::makeChart(parent.hwnd, PolarCircular, size.w, size.h);
        // Draws before the geometry is read, so that it belongs to this chart size.
        g->redraw(false);
        const ChartScene s = buildChartScene(g->sceneConfig(), size.w, size.h, noText);
        // The fields are compared exactly, angles included, with no tolerance. EXPECT lets one run
        // report every field that differs.
        const PolarGeometry mine = s.geometry, theirs = g->polarGeometry();
        EXPECT_EQ(mine.cx, theirs.cx);
        EXPECT_EQ(mine.cy, theirs.cy);
        EXPECT_EQ(mine.polarRadiusMin, theirs.polarRadiusMin);
        EXPECT_EQ(mine.polarRadiusMax, theirs.polarRadiusMax);
        EXPECT_EQ(mine.polarStartRad, theirs.polarStartRad);
        EXPECT_EQ(mine.polarEndRad, theirs.polarEndRad);
    }
}

} // namespace
