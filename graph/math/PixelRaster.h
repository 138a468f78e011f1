#pragma once

// Markers written straight into a 32-bit top-down pixel surface, to the pixel rules the platform's
// own rasteriser follows (the graph measures them once through GDI+). A GDI+ call per marker costs
// a hundred times the few pixels it writes. Window thread only; no allocation per marker.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph/math/GraphTypes.h"

struct PixelSurface { // rows of width pixels, top row first
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
};

// The clip as runs of pixels [x0, x1) per row, rows top .. bottom - 1.
struct ClipSpans {
    struct Span {
        int x0, x1;
    };
    int top = 0, bottom = 0;
    int left = 0, right = 0;   // bounding columns of all spans
    std::vector<int> rowFirst; // spans of row y: rowFirst[y - top] .. rowFirst[y - top + 1] - 1
    std::vector<Span> spans;
    std::vector<uint8_t> inside; // one byte per pixel of the bounding box, for lines

    bool empty() const { return spans.empty(); }
    bool contains(int x, int y) const {
        if (y < top || y >= bottom || x < left || x >= right) return false;
        return inside[static_cast<size_t>(y - top) * (right - left) + (x - left)] != 0;
    }
};

// Pixels [left, right) x [top, bottom), cut to the surface.
void clipSpansFromRect(ClipSpans& clip, const IRect& rect, int surfaceWidth, int surfaceHeight);
// The pixels of a width x height mask that are not zero.
void clipSpansFromMask(ClipSpans& clip, const uint8_t* mask, int width, int height);

// A filled dot as the platform fills it: its pixels depend only on the sub-pixel phase of the
// centre, and change at a few phases per axis. Each cell between those phases has one mask.
struct DotStamps {
    static constexpr int reach = 5; // mask offsets -reach .. reach from the centre's pixel
    static constexpr int size = 2 * reach + 1;
    using Mask = std::array<uint16_t, size>; // row dy + reach, bit dx + reach

    std::vector<float> xBreaks, yBreaks; // ascending phases in (0, 1) where the shape changes
    std::vector<Mask> masks;             // (yCell * (xBreaks.size() + 1) + xCell)

    // Where floats are coarser the breaks move a little: per binade of the centre's pixel
    // (2^b <= pixel < 2^(b + 1)), when measured; empty entries take the breaks above.
    static constexpr int firstBinade = 3, binades = 13;
    std::vector<std::vector<float>> xBreaksByBinade, yBreaksByBinade;

    static int cellOf(float phase, const std::vector<float>& breaks) {
        int cell = 0;
        while (cell < static_cast<int>(breaks.size()) && phase >= breaks[cell])
            ++cell;
        return cell;
    }
    const std::vector<float>& breaksFor(int pixel, const std::vector<float>& own,
                                        const std::vector<std::vector<float>>& byBinade) const {
        if (pixel < (1 << firstBinade)) return own;
        const int binade = 31 - __builtin_clz(static_cast<unsigned>(pixel));
        if (binade >= static_cast<int>(byBinade.size()) || byBinade[binade].size() != own.size()) return own;
        return byBinade[binade];
    }
    const Mask* maskFor(float fx, float fy) const { return maskFor(0, fx, 0, fy); }
    const Mask* maskFor(int px, float fx, int py, float fy) const {
        const size_t i =
            static_cast<size_t>(cellOf(fy, breaksFor(py, yBreaks, yBreaksByBinade))) * (xBreaks.size() + 1) +
            cellOf(fx, breaksFor(px, xBreaks, xBreaksByBinade));
        return i < masks.size() ? &masks[i] : nullptr;
    }
};

// Splits a coordinate into its pixel and its phase in [0, 1); false when it is not a finite
// number of a size that pixels can have.
bool pixelAndPhase(float v, int& pixel, float& phase);

void stampDot(PixelSurface& surface, const ClipSpans& clip, const DotStamps& stamps, FPoint centre,
              uint32_t pixel);

// A one-pixel line from a to b: along its major axis (the one that crosses more pixel centres,
// x on a tie) every pixel centre from the lower end up to the upper end, both included; across
// it the nearer pixel, halves rounding up.
void drawThinLine(PixelSurface& surface, const ClipSpans& clip, FPoint a, FPoint b, uint32_t pixel);

// The stems of one series: a vertical stem that reaches the clip's bottom row is noted as its
// column's highest row, since stems of one colour down to the same row cover each other; the
// columns are written at flush. Other lines are drawn at once. Same pixels as drawThinLine.
class StemColumns {
  public:
    void begin(PixelSurface& surface, const ClipSpans& clip, uint32_t pixel);
    void add(FPoint a, FPoint b);
    void flush();

  private:
    PixelSurface* surface = nullptr;
    const ClipSpans* clip = nullptr;
    uint32_t pixel = 0;
    std::vector<int> firstRow; // per column of the clip's box; bottom when nothing is noted
    bool noted = false;
};

// The dots of one colour gathered as a bit per pixel of the clip's box, then written at once:
// the same pixels as stampDot for each, but the gathering stays in the cache however the dots
// are spread. Allocates only when the box grows.
class DotCover {
  public:
    void begin(const ClipSpans& clip);
    void add(const DotStamps& stamps, FPoint centre);
    void flush(PixelSurface& surface, uint32_t pixel); // every covered pixel inside the clip

  private:
    const ClipSpans* clip = nullptr;
    int wordsPerRow = 0;
    std::vector<uint64_t> bits;
};

// The same for one-pixel lines: drawThinLine's pixels, gathered as bits (already inside the clip).
class LineCover {
  public:
    void begin(const ClipSpans& clip);
    void add(FPoint a, FPoint b);
    void flush(PixelSurface& surface, uint32_t pixel);

  private:
    const ClipSpans* clip = nullptr;
    int wordsPerRow = 0;
    std::vector<uint64_t> bits;
};
