#include "effect/settings/ChartType.h"

const char* chartTypeName(int type) {
    static const char* const names[chartTypeCount] = {"Lissajous Left/Right", "Lissajous Mid/Side",
                                                      "Polar Linear", "Polar Circular"};
    if (type < 0 || type >= chartTypeCount) return nullptr;
    return names[type];
}
