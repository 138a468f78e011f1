/*
 * Writes dots and one-pixel lines as solid 32-bit pixels inside a clip of any shape. The clip is
 * built first, from a rectangle or a mask, as runs per row plus a byte map of its bounding box,
 * and the drawing code tests pixels against that map. Markers are either written at once or
 * gathered between begin and flush, so that overlapping ones cost one write per pixel. The
 * gathering classes keep a pointer to the clip, which must stay alive and unchanged from begin
 * until flush.
 */
#include "graph/math/PixelRaster.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float largestCoordinate = 1.0e6f; // far beyond any window; keeps pixel indices in int range

// Expects spans, rowFirst, top and bottom to be filled in, and derives the bounding columns and
// the byte map from them.
void finishClip(ClipSpans& clip) {
    if (clip.spans.empty()) {
        clip.top = clip.bottom = clip.left = clip.right = 0;
        // One closing entry keeps the rule that rowFirst has one more element than there are rows,
        // here zero.
        clip.rowFirst.assign(1, 0);
        clip.inside.clear();
        return;
    }
    // Spans of a mask may start and end anywhere, so all of them are searched for the outermost
    // columns.
    clip.left = clip.spans.front().x0;
    clip.right = clip.spans.front().x1;
    for (const ClipSpans::Span& s : clip.spans) {
        if (s.x0 < clip.left) clip.left = s.x0;
        if (s.x1 > clip.right) clip.right = s.x1;
    }
    const int w = clip.right - clip.left;
    // Row by row from the box's top left: pixel (x, y) is at (y - top) * w + (x - left).
    clip.inside.assign(static_cast<size_t>(w) * (clip.bottom - clip.top), 0);
    for (int y = clip.top; y < clip.bottom; ++y)
        for (int i = clip.rowFirst[y - clip.top]; i < clip.rowFirst[y - clip.top + 1]; ++i)
            std::fill_n(clip.inside.begin() + static_cast<ptrdiff_t>(y - clip.top) * w +
                            (clip.spans[i].x0 - clip.left),
                        clip.spans[i].x1 - clip.spans[i].x0, uint8_t{1});
}

// floor for the coordinates here (well inside the int range), without a library call per pixel
int floorToInt(float v) {
    // The cast cuts toward zero, so -2.5 gives -2 and needs one less, while 2.5 gives 2 and stays.
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

int roundHalfUp(float v) {
    return floorToInt(v + 0.5f);
}

int roundHalfUp(double v) {
    // Halves go up for negative values as well: 2.5 becomes 3 and -2.5 becomes -2.
    const double up = v + 0.5;
    const int i = static_cast<int>(up);
    return up < static_cast<double>(i) ? i - 1 : i;
}

} // namespace

void clipSpansFromRect(ClipSpans& clip, const IRect& rect, int surfaceWidth, int surfaceHeight) {
    clip.spans.clear();
    const int left = rect.left < 0 ? 0 : rect.left;
    const int right = rect.right > surfaceWidth ? surfaceWidth : rect.right;
    const int top = rect.top < 0 ? 0 : rect.top;
    const int bottom = rect.bottom > surfaceHeight ? surfaceHeight : rect.bottom;
    // Nothing has been pushed yet, so finishClip sees no spans and resets the whole clip,
    // including values left from an earlier use.
    if (left >= right || top >= bottom) return finishClip(clip);
    clip.top = top;
    clip.bottom = bottom;
    clip.rowFirst.resize(static_cast<size_t>(bottom - top) + 1);
    for (int y = top; y < bottom; ++y) {
        clip.rowFirst[y - top] = static_cast<int>(clip.spans.size());
        clip.spans.push_back({left, right});
    }
    // The closing entry lets the last row find its end the same way as the others, at rowFirst[y -
    // top + 1].
    clip.rowFirst[bottom - top] = static_cast<int>(clip.spans.size());
    finishClip(clip);
}

void clipSpansFromMask(ClipSpans& clip, const uint8_t* mask, int width, int height) {
    clip.spans.clear();
    int top = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[static_cast<size_t>(y) * width + x]) {
                // Top stays at the first row with a set pixel while bottom follows the latest one.
                // Blank rows in between remain part of the clip and get no spans.
                if (top < 0) top = y;
                bottom = y + 1;
                break;
            }
    if (top < 0) return finishClip(clip);
    clip.top = top;
    clip.bottom = bottom;
    clip.rowFirst.resize(static_cast<size_t>(bottom - top) + 1);
    for (int y = top; y < bottom; ++y) {
        clip.rowFirst[y - top] = static_cast<int>(clip.spans.size());
        const uint8_t* row = mask + static_cast<size_t>(y) * width;
        // Each run of set bytes becomes one half-open span: a row of 0 1 1 0 1 gives [1, 3) and
        // [4, 5).
        for (int x = 0; x < width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < width && row[x])
                ++x;
            clip.spans.push_back({x0, x});
        }
    }
    clip.rowFirst[bottom - top] = static_cast<int>(clip.spans.size());
    finishClip(clip);
}

bool pixelAndPhase(float v, int& pixel, float& phase) {
    if (!(v > -largestCoordinate && v < largestCoordinate)) return false; // NaN fails too
    // Floor rather than a cast, so that the phase is never negative: -0.25 is pixel -1 with phase
    // 0.75.
    const float whole = std::floor(v);
    pixel = static_cast<int>(whole);
    phase = v - whole; // exact: both lie in the same binade or the phase is tiny
    return true;
}

void stampDot(PixelSurface& surface, const ClipSpans& clip, const DotStamps& stamps, FPoint centre,
              uint32_t pixel) {
    int px, py;
    float fx, fy;
    if (!pixelAndPhase(centre.X, px, fx) || !pixelAndPhase(centre.Y, py, fy)) return;
    const DotStamps::Mask* mask = stamps.maskFor(px, fx, py, fy);
    // Both clip builders start at column and row 0 or later, so only the right and bottom edges
    // need comparing with the surface.
    if (!mask || clip.right > surface.width || clip.bottom > surface.height) return;
    const int boxWidth = clip.right - clip.left;
    const int x0 = px - DotStamps::reach;
    for (int r = 0; r < DotStamps::size; ++r) {
        unsigned rowBits = (*mask)[r];
        const int y = py + r - DotStamps::reach;
        if (!rowBits || y < clip.top || y >= clip.bottom) continue;
        uint32_t* row = surface.bits + static_cast<size_t>(y) * surface.width;
        // Shifted back by clip.left so that it can be indexed with a surface column. The column
        // must be tested against the clip before the map is read.
        const uint8_t* inside = clip.inside.data() + static_cast<size_t>(y - clip.top) * boxWidth - clip.left;
        while (rowBits) {
            const int x = x0 + __builtin_ctz(rowBits);
            // Clears the lowest set bit, so the loop runs once per covered pixel and not once per
            // mask column.
            rowBits &= rowBits - 1;
            if (x >= clip.left && x < clip.right && inside[x]) row[x] = pixel;
        }
    }
}

namespace {

// The pixels of a one-pixel line that lie inside the clip, by drawThinLine's rule: visit(x, y) for
// each. A line with an end that is not a number (or is far off any window) has none.
template <class Visit> void forEachLinePixel(const ClipSpans& clip, FPoint a, FPoint b, Visit visit) {
    const float coords[4] = {a.X, a.Y, b.X, b.Y};
    for (float v : coords)
        if (!(v > -largestCoordinate && v < largestCoordinate)) return;

    // One less than the number of pixel centres between the ends, centres being at whole numbers:
    // from 1.2 to 4.7 it is 4 - 2 = 2, for centres 2, 3 and 4. Both axes are counted alike, so the
    // comparison still holds.
    const int crossedX =
        static_cast<int>(std::floor(std::fmax(a.X, b.X))) - static_cast<int>(std::ceil(std::fmin(a.X, b.X)));
    const int crossedY =
        static_cast<int>(std::floor(std::fmax(a.Y, b.Y))) - static_cast<int>(std::ceil(std::fmin(a.Y, b.Y)));
    const bool xMajor = crossedX >= crossedY;

    // Major coordinate u, minor v; the minor one is interpolated from a.
    const float u0 = xMajor ? a.X : a.Y, v0 = xMajor ? a.Y : a.X;
    const float u1 = xMajor ? b.X : b.Y, v1 = xMajor ? b.Y : b.X;
    // In double precision: float steps round some centres of long lines to the other pixel.
    const double slope = u1 == u0 ? 0.0 : (double(v1) - v0) / (double(u1) - u0);
    // Only centres between the ends count, so the start rounds up and the end rounds down. A line
    // that passes no centre has first above last and draws nothing.
    int first = static_cast<int>(std::ceil(std::fmin(u0, u1)));
    int last = static_cast<int>(std::floor(std::fmax(u0, u1)));
    // Only what the clip can show.
    const int low = xMajor ? clip.left : clip.top, high = xMajor ? clip.right - 1 : clip.bottom - 1;
    // Trimming here bounds the loops by the clip's size, however long the line is.
    if (first < low) first = low;
    if (last > high) last = high;

    // Rows and columns step by pointer; the minor coordinate is computed afresh for each pixel,
    // as the platform does.
    const int boxWidth = clip.right - clip.left;
    if (xMajor) {
        for (int x = first; x <= last; ++x) {
            // From (0, 0) to (4, 2) the slope is 0.5, so columns 0 to 4 get rows 0, 1, 1, 2 and 2.
            const int y = roundHalfUp(v0 + (x - double(u0)) * slope);
            if (y < clip.top || y >= clip.bottom) continue;
            const uint8_t* inside =
                clip.inside.data() + static_cast<size_t>(y - clip.top) * boxWidth - clip.left;
            if (inside[x]) visit(x, y);
        }
        return;
    }
    // Must come before the map pointer is formed: a line wholly above or below the clip would give
    // a row outside the map.
    if (first > last) return;
    const uint8_t* inside = clip.inside.data() + static_cast<size_t>(first - clip.top) * boxWidth - clip.left;
    for (int y = first; y <= last; ++y, inside += boxWidth) {
        const int x = roundHalfUp(v0 + (y - double(u0)) * slope);
        if (x >= clip.left && x < clip.right && inside[x]) visit(x, y);
    }
}

} // namespace

void drawThinLine(PixelSurface& surface, const ClipSpans& clip, FPoint a, FPoint b, uint32_t pixel) {
    if (clip.empty()) return;
    if (clip.right > surface.width || clip.bottom > surface.height) return; // a clip of another surface
    uint32_t* bits = surface.bits;
    const int width = surface.width;
    // The visitor receives only pixels inside the clip, so the comparison with the surface above
    // is all the bounds checking this write has.
    forEachLinePixel(clip, a, b, [&](int x, int y) { bits[static_cast<size_t>(y) * width + x] = pixel; });
}

void StemColumns::begin(PixelSurface& target, const ClipSpans& c, uint32_t color) {
    surface = &target;
    clip = &c;
    pixel = color;
    // Starting at bottom makes a column without stems an empty loop in flush, and lets the first
    // noted stem win the comparison in add.
    firstRow.assign(static_cast<size_t>(c.right - c.left), c.bottom);
    noted = false;
}

void StemColumns::add(FPoint a, FPoint b) {
    if (!surface || clip->empty()) return;
    // Vertical and crossing more rows than columns: one column, every row centre between the ends.
    if (a.X == b.X && a.Y > -largestCoordinate && a.Y < largestCoordinate && b.Y > -largestCoordinate &&
        b.Y < largestCoordinate && a.X > -largestCoordinate && a.X < largestCoordinate) {
        // Gives 0 when x is a whole number and -1 otherwise. The test below then repeats
        // forEachLinePixel's choice of axis, where a tie goes to x and is left to drawThinLine.
        const int crossedX = floorToInt(a.X) - static_cast<int>(std::ceil(a.X));
        const int firstY = static_cast<int>(std::ceil(std::fmin(a.Y, b.Y)));
        const int lastY = floorToInt(std::fmax(a.Y, b.Y));
        // The stem must also reach the last clip row, because flush fills down to it. With bottom
        // at 100, lastY has to be at least 99.
        if (lastY - firstY > crossedX && lastY >= clip->bottom - 1) {
            const int x = roundHalfUp(a.X);
            if (x < clip->left || x >= clip->right) return;
            int& row = firstRow[x - clip->left];
            const int from = firstY < clip->top ? clip->top : firstY;
            // Stems starting at rows 40 and 25 leave 25. One that starts below the clip is not
            // under the initial bottom, so it changes nothing.
            if (from < row) row = from;
            noted = true;
            return;
        }
    }
    // Slanted lines, stems that end higher up and ends that are not numbers come here. They follow
    // drawThinLine's rule and bypass the notes.
    drawThinLine(*surface, *clip, a, b, pixel);
}

void StemColumns::flush() {
    // The noted test comes first because clip and surface are still null when begin was never
    // called.
    if (!noted || clip->right > surface->width || clip->bottom > surface->height) return;
    const int boxWidth = clip->right - clip->left;
    for (int x = clip->left; x < clip->right; ++x) {
        const int first = firstRow[x - clip->left];
        const uint8_t* inside =
            clip->inside.data() + static_cast<size_t>(first - clip->top) * boxWidth - clip->left;
        uint32_t* at = surface->bits + static_cast<size_t>(first) * surface->width + x;
        for (int y = first; y < clip->bottom; ++y, inside += boxWidth, at += surface->width)
            if (inside[x]) *at = pixel;
    }
    // A second flush does nothing, but firstRow keeps its rows, so a new set of stems needs begin
    // again.
    noted = false;
}

void DotCover::begin(const ClipSpans& c) {
    clip = &c;
    // A box 100 columns wide takes two words for its pixels and one spare.
    wordsPerRow = (c.right - c.left + 63) / 64 + 1; // a spare word takes a mask's overflow
    bits.assign(static_cast<size_t>(wordsPerRow) * (c.bottom - c.top), 0);
}

void DotCover::add(const DotStamps& stamps, FPoint centre) {
    int px, py;
    float fx, fy;
    if (!clip || clip->empty() || !pixelAndPhase(centre.X, px, fx) || !pixelAndPhase(centre.Y, py, fy))
        return;
    const DotStamps::Mask* mask = stamps.maskFor(px, fx, py, fy);
    if (!mask) return;
    const int x0 = px - DotStamps::reach - clip->left;
    const int boxWidth = clip->right - clip->left;
    // Past this test at least one mask column overlaps the box, which keeps the shift below at 10
    // or less and the word index inside the row.
    if (x0 >= boxWidth || x0 + DotStamps::size <= 0) return;
    for (int r = 0; r < DotStamps::size; ++r) {
        uint64_t m = (*mask)[r];
        const int y = py + r - DotStamps::reach;
        if (!m || y < clip->top || y >= clip->bottom) continue;
        int at = x0;
        if (at < 0) {
            // Drops the columns left of the box: with at = -3 the three lowest bits go and the
            // fourth lands on column 0.
            m >>= -at;
            at = 0;
        }
        uint64_t* row = bits.data() + static_cast<size_t>(y - clip->top) * wordsPerRow;
        const int word = at >> 6, offset = at & 63;
        row[word] |= m << offset;
        // At offset 60 four of the eleven bits fit and the other seven go to the next word. The
        // condition also avoids a shift by 64 at offset 0, which C++ does not define.
        if (offset > 64 - DotStamps::size) row[word + 1] |= m >> (64 - offset);
    }
}

void DotCover::flush(PixelSurface& surface, uint32_t pixel) {
    if (!clip || clip->empty() || clip->right > surface.width || clip->bottom > surface.height) return;
    const int boxWidth = clip->right - clip->left;
    for (int y = clip->top; y < clip->bottom; ++y) {
        const uint64_t* row = bits.data() + static_cast<size_t>(y - clip->top) * wordsPerRow;
        const uint8_t* inside = clip->inside.data() + static_cast<size_t>(y - clip->top) * boxWidth;
        uint32_t* out = surface.bits + static_cast<size_t>(y) * surface.width + clip->left;
        for (int w = 0; w < wordsPerRow; ++w) {
            uint64_t word = row[w];
            while (word) {
                const int x = w * 64 + __builtin_ctzll(word);
                word &= word - 1;
                // Unlike LineCover, add does not test the clip's shape, so bits may lie past the
                // box or in its holes and are filtered here.
                if (x < boxWidth && inside[x]) out[x] = pixel;
            }
        }
    }
}

void LineCover::begin(const ClipSpans& c) {
    clip = &c;
    // No spare word is needed, as lines arrive pixel by pixel and each lies inside the box.
    wordsPerRow = (c.right - c.left + 63) / 64;
    bits.assign(static_cast<size_t>(wordsPerRow) * (c.bottom - c.top), 0);
}

void LineCover::add(FPoint a, FPoint b) {
    if (!clip || clip->empty()) return;
    uint64_t* rows = bits.data();
    const int left = clip->left, top = clip->top, words = wordsPerRow;
    forEachLinePixel(*clip, a, b, [&](int x, int y) {
        const int bx = x - left;
        // The upper part of bx picks the word and the lower six bits the position: column 70 is
        // bit 6 of word 1.
        rows[static_cast<size_t>(y - top) * words + (bx >> 6)] |= uint64_t{1} << (bx & 63);
    });
}

void LineCover::flush(PixelSurface& surface, uint32_t pixel) {
    if (!clip || clip->empty() || clip->right > surface.width || clip->bottom > surface.height) return;
    for (int y = clip->top; y < clip->bottom; ++y) {
        const uint64_t* row = bits.data() + static_cast<size_t>(y - clip->top) * wordsPerRow;
        uint32_t* out = surface.bits + static_cast<size_t>(y) * surface.width + clip->left;
        // Every stored bit passed the clip in add, so no test is repeated. The bits stay set until
        // the next begin.
        for (int w = 0; w < wordsPerRow; ++w)
            for (uint64_t word = row[w]; word; word &= word - 1)
                out[w * 64 + __builtin_ctzll(word)] = pixel;
    }
}
