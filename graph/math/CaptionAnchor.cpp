#include "graph/math/CaptionAnchor.h"

#include <cmath>

FPoint captionAnchor(const IRect& box, float w, float h, bool vertical) {
    (void)w; // the Center alignment centres the text's length itself
    // Band edge sums are whole numbers, halved without rounding.
    const float sumX = static_cast<float>(static_cast<long long>(box.left) + box.right);
    const float sumY = static_cast<float>(static_cast<long long>(box.top) + box.bottom);
    const float across = std::ceil(h);
    if (vertical) return FPoint{(sumX - across) / 2, sumY / 2};
    return FPoint{sumX / 2, (sumY - across) / 2};
}
