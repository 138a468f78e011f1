#include "effect/settings/PanelGeometry.h"

void limitPanelSize(int edge, PanelRect& dragRect) {
    PanelRect& r = dragRect;
    const bool tooNarrow = r.right - r.left < minPanelWidth;
    const bool tooLow = r.bottom - r.top < minPanelHeight;
    if (!tooNarrow && !tooLow) return;

    switch (edge) {
    case SizingRight:
    case SizingBottom:
    case SizingBottomRight:
        if (tooLow) r.bottom = r.top + minPanelHeight;
        if (tooNarrow) r.right = r.left + minPanelWidth;
        break;
    case SizingTop:
        if (tooLow) r.top = r.bottom - minPanelHeight;
        break;
    case SizingLeft:
        if (tooNarrow) r.left = r.right - minPanelWidth;
        break;
    case SizingTopLeft:
        if (tooLow) r.top = r.bottom - minPanelHeight;
        if (tooNarrow) r.left = r.right - minPanelWidth;
        break;
    case SizingTopRight:
        if (tooLow) r.top = r.bottom - minPanelHeight;
        if (tooNarrow) r.right = r.left + minPanelWidth;
        break;
    case SizingBottomLeft:
        if (tooLow) r.bottom = r.top + minPanelHeight;
        if (tooNarrow) r.left = r.right - minPanelWidth;
        break;
    default:
        break;
    }
}

ControlPlacement panelControlPlacement(PanelControl c, int clientWidth, int clientHeight) {
    const int w = clientWidth, h = clientHeight;
    switch (c) {
    case NormalizeButton:
        return {10, h - 23, 65, 20};
    case ChartTypeCombo:
        return {85, h - 25, 125, 100};
    case SamplesCombo:
        return {w - 90, h - 25, 80, 160};
    case SmoothingEdit:
        return {w - 140, h - 24, 40, 20};
    case SmoothingLabel:
        return {w - 203, h - 21, 60, 20};
    default:
        return {0, 0, 0, 0};
    }
}

int graphHeightFor(int clientHeight) {
    const int height = clientHeight - controlStripHeight;
    return height > 0 ? height : 0;
}
