#include "report/native/NativeCharts.h"

PaintCharts nativeChartPainter() {
    return nullptr;
}
