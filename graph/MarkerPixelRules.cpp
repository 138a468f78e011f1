// Measures GDI+'s aliased dot and line pixels on a scratch DIB section, as the graph draws them:
// an opaque solid fill of an ellipse path, and a one-pixel solid pen along a path figure.
#include "graph/MarkerPixelRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "graph/DibSurface.h"
#include "graph/GdiPlus.h"

namespace {

constexpr int scratchSize = 64;
constexpr float dotBase = 16.0f; // pixel the probe dots are centred in
constexpr uint32_t probeColor = 0xFF336699;
constexpr int scanSteps = 32;
constexpr float phaseTolerance = 1.0e-6f;
constexpr int validationCount = 200;

class ScratchSurface {
  public:
    explicit ScratchSurface(int w = scratchSize, int h = scratchSize) : dib(w, h), width(w), height(h) {
        bits = dib.bits;
        if (dib.usable()) surface = std::make_unique<DrawingSurface>(dib.dc); // one for all probes
    }
    ScratchSurface(const ScratchSurface&) = delete;
    ScratchSurface& operator=(const ScratchSurface&) = delete;

    bool usable() const { return dib.usable() && surface && surface->graphics; }
    void clear() {
        GdiFlush();
        std::memset(bits, 0, sizeof(uint32_t) * width * height);
    }
    // Only the window of a dot's mask around (x, y), for surfaces too large to clear each time.
    void clearAround(int x, int y) {
        GdiFlush();
        for (int r = y - DotStamps::reach - 2; r <= y + DotStamps::reach + 2; ++r)
            for (int c = x - DotStamps::reach - 2; c <= x + DotStamps::reach + 2; ++c)
                if (r >= 0 && c >= 0 && r < height && c < width) bits[r * width + c] = 0;
    }
    uint32_t at(int x, int y) const { return bits[y * width + x]; }

    // As the series renderers draw: an ellipse path filled, a line figure stroked.
    void fillDot(float x, float y) {
        path.note(GdipResetPath(path.path));
        path.note(GdipSetPathFillMode(path.path, Gdiplus::FillModeWinding));
        path.note(GdipAddPathEllipse(path.path, x - 3.0f, y - 3.0f, 6.0f, 6.0f));
        surface->note(GdipFillPath(surface->graphics, brush.brush, path.path));
        finish();
    }
    void drawLine(FPoint a, FPoint b) {
        path.note(GdipResetPath(path.path));
        path.note(GdipStartPathFigure(path.path));
        path.note(GdipAddPathLine(path.path, a.X, a.Y, b.X, b.Y));
        surface->note(GdipDrawPath(surface->graphics, pen.pen, path.path));
        finish();
    }

  private:
    void finish() {
        surface->note(GdipFlush(surface->graphics, Gdiplus::FlushIntentionSync));
        GdiFlush();
    }

    DibSurface dib;
    uint32_t* bits = nullptr;
    int width, height;
    std::unique_ptr<DrawingSurface> surface;
    BrushHolder brush{probeColor};
    PenHolder pen{probeColor, 1.0f};
    PathHolder path{Gdiplus::FillModeWinding};
};

// The pixels of one dot centred at (x, y), relative to the pixel of its centre.
DotStamps::Mask dotMaskAt(ScratchSurface& scratch, float x, float y) {
    const int bx = static_cast<int>(std::floor(x)), by = static_cast<int>(std::floor(y));
    scratch.clearAround(bx, by);
    scratch.fillDot(x, y);
    DotStamps::Mask mask{};
    for (int r = 0; r < DotStamps::size; ++r)
        for (int c = 0; c < DotStamps::size; ++c)
            if (scratch.at(bx + c - DotStamps::reach, by + r - DotStamps::reach))
                mask[r] = static_cast<uint16_t>(mask[r] | (1u << c));
    return mask;
}

DotStamps::Mask dotMask(ScratchSurface& scratch, float fx, float fy) {
    return dotMaskAt(scratch, dotBase + fx, dotBase + fy);
}

// The breaks moved to where they fall for centres between 2^b and 2^(b+1) pixels, whose floats are
// coarser: each is looked for between neighbouring floats around its place at small coordinates.
// Empty when a break is not found there (the small-coordinate breaks then serve).
std::vector<float> breaksInBinade(ScratchSurface& wide, bool alongX, int binade,
                                  const std::vector<float>& breaks) {
    const float base = 1.5f * static_cast<float>(1 << binade); // inside the binade, away from its ends
    const float across = 20.0f + 0.41f;
    auto maskAt = [&](float along) {
        return alongX ? dotMaskAt(wide, along, across) : dotMaskAt(wide, across, along);
    };
    std::vector<float> moved;
    for (float b : breaks) {
        // The breaks move by a few floats at most: a bracket of a few of the binade's floats.
        const float bracket = std::ldexp(8.0f, binade - 23) + 2.0e-5f;
        float lo = base + b - bracket, hi = base + b + bracket;
        const DotStamps::Mask before = maskAt(lo);
        if (maskAt(hi) == before) return {};
        for (;;) {
            const float mid = 0.5f * (lo + hi);
            if (mid <= lo || mid >= hi) break;
            if (maskAt(mid) == before)
                lo = mid;
            else
                hi = mid;
        }
        moved.push_back(hi - base);
    }
    return moved;
}

// Any ink outside the mask window means the window is too small for the platform's dot.
bool dotFitsWindow(ScratchSurface& scratch) {
    int inside = 0, all = 0;
    const int base = static_cast<int>(dotBase);
    for (int y = 0; y < scratchSize; ++y)
        for (int x = 0; x < scratchSize; ++x) {
            if (!scratch.at(x, y)) continue;
            ++all;
            if (std::abs(x - base) <= DotStamps::reach && std::abs(y - base) <= DotStamps::reach) ++inside;
        }
    return all > 0 && all == inside;
}

// Phases along one axis where the dot's pixels change, looked for at a few phases of the other.
std::vector<float> findBreaks(ScratchSurface& scratch, bool alongX) {
    std::vector<float> breaks;
    auto maskAt = [&](float along, float across) {
        return alongX ? dotMask(scratch, along, across) : dotMask(scratch, across, along);
    };
    for (float across : {0.03f, 0.41f, 0.77f}) {
        DotStamps::Mask previous = maskAt(0.0f, across);
        for (int i = 1; i <= scanSteps; ++i) {
            float hi = static_cast<float>(i) / scanSteps;
            const DotStamps::Mask current = maskAt(hi, across);
            if (current == previous) continue;
            float lo = static_cast<float>(i - 1) / scanSteps;
            bool known = false; // found already at another phase of the other axis
            for (float b : breaks)
                known = known || (b > lo && b <= hi);
            if (known) {
                previous = current;
                continue;
            }
            while (hi - lo > phaseTolerance) {
                const float mid = 0.5f * (lo + hi);
                if (maskAt(mid, across) == previous)
                    lo = mid;
                else
                    hi = mid;
            }
            if (hi < 1.0f) breaks.push_back(hi); // a change at the next pixel itself is the wrap
            previous = current;
        }
    }
    std::sort(breaks.begin(), breaks.end());
    std::vector<float> merged;
    for (float b : breaks)
        if (merged.empty() || b - merged.back() > 1.0e-4f) merged.push_back(b);
    return merged;
}

float cellMiddle(const std::vector<float>& breaks, size_t cell) {
    const float lo = cell == 0 ? 0.0f : breaks[cell - 1];
    const float hi = cell == breaks.size() ? 1.0f : breaks[cell];
    return 0.5f * (lo + hi);
}

void measureDots(ScratchSurface& scratch, MarkerPixelRules& rules) {
    scratch.clear();
    scratch.fillDot(dotBase + 0.25f, dotBase + 0.25f);
    const uint32_t word = scratch.at(static_cast<int>(dotBase), static_cast<int>(dotBase));
    if ((word & 0x00FFFFFFu) != (probeColor & 0x00FFFFFFu) || !dotFitsWindow(scratch)) return;
    rules.dotTopByte = word & 0xFF000000u;

    DotStamps& stamps = rules.stamps;
    stamps.xBreaks = findBreaks(scratch, true);
    stamps.yBreaks = findBreaks(scratch, false);
    stamps.masks.clear();
    for (size_t cy = 0; cy <= stamps.yBreaks.size(); ++cy)
        for (size_t cx = 0; cx <= stamps.xBreaks.size(); ++cx)
            stamps.masks.push_back(
                dotMask(scratch, cellMiddle(stamps.xBreaks, cx), cellMiddle(stamps.yBreaks, cy)));

    std::mt19937 rng(20261231);
    std::uniform_real_distribution<float> phase(0.0f, 1.0f);
    for (int i = 0; i < validationCount; ++i) {
        const float fx = phase(rng), fy = phase(rng);
        const DotStamps::Mask* stamp = stamps.maskFor(fx, fy);
        if (!stamp || *stamp != dotMask(scratch, fx, fy)) return;
    }
    rules.dots = true;

    const int reach = (1 << DotStamps::binades) + 16; // beyond the middle of the last binade
    ScratchSurface wideX(reach, 40), wideY(40, reach);
    if (!wideX.usable() || !wideY.usable()) return;
    stamps.xBreaksByBinade.assign(DotStamps::binades, {});
    stamps.yBreaksByBinade.assign(DotStamps::binades, {});
    for (int b = DotStamps::firstBinade; b < DotStamps::binades; ++b) {
        stamps.xBreaksByBinade[b] = breaksInBinade(wideX, true, b, stamps.xBreaks);
        stamps.yBreaksByBinade[b] = breaksInBinade(wideY, false, b, stamps.yBreaks);
    }
}

void measureLines(ScratchSurface& scratch, MarkerPixelRules& rules) {
    std::mt19937 rng(31122026);
    std::uniform_real_distribution<float> coordinate(4.0f, scratchSize - 4.0f);
    std::vector<uint32_t> model(scratchSize * scratchSize);
    ClipSpans all;
    clipSpansFromRect(all, IRect{0, 0, scratchSize, scratchSize}, scratchSize, scratchSize);
    int matching = 0;
    for (int i = 0; i < validationCount; ++i) {
        FPoint a{coordinate(rng), coordinate(rng)}, b{coordinate(rng), coordinate(rng)};
        if (i % 4 == 1) b.X = a.X; // the cartesian stems are vertical
        scratch.clear();
        scratch.drawLine(a, b);
        std::fill(model.begin(), model.end(), 0u);
        PixelSurface target{model.data(), scratchSize, scratchSize};
        drawThinLine(target, all, a, b, 1u);
        bool same = true;
        for (int y = 0; y < scratchSize && same; ++y)
            for (int x = 0; x < scratchSize && same; ++x)
                same = (scratch.at(x, y) != 0) == (model[y * scratchSize + x] != 0);
        if (same) ++matching;
        if (i == 0) {
            // The line's pixel word, from any lit pixel.
            for (int p = 0; p < scratchSize * scratchSize; ++p)
                if (uint32_t w = scratch.at(p % scratchSize, p / scratchSize)) {
                    if ((w & 0x00FFFFFFu) != (probeColor & 0x00FFFFFFu)) return;
                    rules.lineTopByte = w & 0xFF000000u;
                    break;
                }
        }
    }
    // A line whose end lies exactly on a half pixel, or that runs at 45 degrees, may end one
    // pixel differently; anything beyond such strays means another rasteriser.
    rules.lines = matching >= validationCount * 98 / 100;
}

BOOL CALLBACK measureOnce(PINIT_ONCE, PVOID parameter, PVOID*) {
    MarkerPixelRules& rules = *static_cast<MarkerPixelRules*>(parameter);
    ScratchSurface scratch;
    if (!scratch.usable()) return TRUE;
    measureDots(scratch, rules);
    measureLines(scratch, rules);
    return TRUE;
}

} // namespace

const MarkerPixelRules& markerPixelRules() {
    static INIT_ONCE once = INIT_ONCE_STATIC_INIT;
    static MarkerPixelRules rules;
    InitOnceExecuteOnce(&once, measureOnce, &rules, nullptr);
    return rules;
}
