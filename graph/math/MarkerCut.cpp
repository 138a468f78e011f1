/*
 * Trims marker geometry against a box widened by the marker's reach, so that a caller can drop
 * what cannot show and shorten what runs far outside.
 */
#include "graph/math/MarkerCut.h"

namespace {

float clampTo(float v, float low, float high) {
    return v < low ? low : (v > high ? high : v);
}

} // namespace

ClipBox clipBoxAround(const IRect& plot, float reach) {
    return ClipBox{static_cast<float>(plot.left) - reach, static_cast<float>(plot.top) - reach,
                   static_cast<float>(plot.right) + reach, static_cast<float>(plot.bottom) + reach};
}

bool dotReachesClip(FPoint p, const ClipBox& box) {
    // Written this way round so that coordinates that are not numbers fail too.
    return p.X >= box.left && p.X <= box.right && p.Y >= box.top && p.Y <= box.bottom;
}

bool cutStemToClip(FPoint& p, float& stemEndY, const ClipBox& box) {
    if (!(p.X >= box.left && p.X <= box.right)) return false;
    // A number that is not a number differs from itself, and would slip through the comparisons
    // below.
    if (!(p.Y == p.Y) || !(stemEndY == stemEndY)) return false;
    const float low = p.Y < stemEndY ? p.Y : stemEndY;
    const float high = p.Y < stemEndY ? stemEndY : p.Y;
    if (high < box.top || low > box.bottom) return false;
    // In a box from 0 to 100, a stem from 40 to 9000 becomes 40 to 100.
    p.Y = clampTo(p.Y, box.top, box.bottom);
    stemEndY = clampTo(stemEndY, box.top, box.bottom);
    return true;
}
