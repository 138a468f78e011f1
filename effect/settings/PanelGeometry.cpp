/*
 * Computes the panel's sizes and positions from constants laid out at 96 DPI. Each length goes
 * through scaledPixels before it is combined with actual client or window coordinates, which are
 * already in device pixels and must not be scaled again. The functions keep no state;
 * limitPanelSize alone changes an argument, the dragged rectangle.
 */
#include "effect/settings/PanelGeometry.h"

int scaledPixels(int pixelsAt96, int dpi) {
    if (dpi < 1 || dpi == baseDpi) return pixelsAt96;
    // Widened so that the product cannot overflow an int. At 120 DPI, 10 pixels give 12.5 and
    // become 13, and -10 becomes -13, so offsets from the right edge round like those from the
    // left.
    const long long scaled = static_cast<long long>(pixelsAt96) * dpi;
    // Halves away from zero, as MulDiv rounds.
    return static_cast<int>(scaled >= 0 ? (scaled + baseDpi / 2) / baseDpi
                                        : -((-scaled + baseDpi / 2) / baseDpi));
}

PanelSize minPanelSize(int dpi) {
    return {scaledPixels(minPanelWidth, dpi), scaledPixels(minPanelHeight, dpi)};
}

PanelSize initialPanelSize(int dpi) {
    return {scaledPixels(initialPanelWidth, dpi), scaledPixels(initialPanelHeight, dpi)};
}

void limitPanelSize(int edge, PanelRect& dragRect, int dpi) {
    PanelRect& r = dragRect;
    const PanelSize least = minPanelSize(dpi);
    const bool tooNarrow = r.right - r.left < least.width;
    const bool tooLow = r.bottom - r.top < least.height;
    if (!tooNarrow && !tooLow) return;

    // The dragged edge gives way and the opposite one stays put. At 96 DPI, dragging the left edge
    // to 200 with the right at 500 leaves a width of 300, so left goes back to 500 - 436 = 64.
    // Right and bottom drags correct both dimensions, while a plain top or left drag corrects only
    // its own.
    switch (edge) {
    case SizingRight:
    case SizingBottom:
    case SizingBottomRight:
        if (tooLow) r.bottom = r.top + least.height;
        if (tooNarrow) r.right = r.left + least.width;
        break;
    case SizingTop:
        if (tooLow) r.top = r.bottom - least.height;
        break;
    case SizingLeft:
        if (tooNarrow) r.left = r.right - least.width;
        break;
    case SizingTopLeft:
        if (tooLow) r.top = r.bottom - least.height;
        if (tooNarrow) r.left = r.right - least.width;
        break;
    case SizingTopRight:
        if (tooLow) r.top = r.bottom - least.height;
        if (tooNarrow) r.right = r.left + least.width;
        break;
    case SizingBottomLeft:
        if (tooLow) r.bottom = r.top + least.height;
        if (tooNarrow) r.left = r.right - least.width;
        break;
    default:
        break;
    }
}

ControlPlacement panelControlPlacement(PanelControl c, int clientWidth, int clientHeight, int dpi) {
    // At 96 DPI: x from the left (or, negative, from the right edge), y up from the bottom edge.
    struct At96 {
        int x, up, width, height;
    };
    At96 at;
    switch (c) {
    case NormalizeButton:
        at = {10, 23, 65, 20};
        break;
    case ChartTypeCombo:
        at = {85, 25, 125, 100};
        break;
    case SamplesCombo:
        at = {-90, 25, 80, 160};
        break;
    case SmoothingEdit:
        at = {-140, 24, 40, 20};
        break;
    case SmoothingLabel:
        at = {-203, 21, 60, 20};
        break;
    default:
        return {0, 0, 0, 0};
    }
    // The sign survives scaling and selects the side to measure from. In a client area 480 wide at
    // 96 DPI, SamplesCombo gets x = 480 - 90 = 390 and, being 80 wide, ends 10 pixels before the
    // right edge.
    const int x = scaledPixels(at.x, dpi);
    return {x < 0 ? clientWidth + x : x, clientHeight - scaledPixels(at.up, dpi), scaledPixels(at.width, dpi),
            scaledPixels(at.height, dpi)};
}

int graphHeightFor(int clientHeight, int dpi) {
    const int height = clientHeight - scaledPixels(controlStripHeight, dpi);
    return height > 0 ? height : 0;
}
