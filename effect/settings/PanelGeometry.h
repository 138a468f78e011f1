#pragma once
// Geometry of the settings panel: the minimum window size while sizing, and where the
// graph and the five controls sit in a client area. Dialog thread.
//
// Every size is laid out in pixels at 96 DPI and scales with the display's DPI, as the system's
// own parts of the window (frame, check mark, list buttons) and the charts' texts in points do.

const int baseDpi = 96;

// pixelsAt96 at dpi, rounded to the nearest pixel (halves up); a dpi below 1 counts as 96.
int scaledPixels(int pixelsAt96, int dpi);

struct PanelSize {
    int width, height;
};

struct PanelRect {
    int left, top, right, bottom;
};

// The edge codes of the sizing message (the WMSZ_* values).
enum PanelEdge {
    SizingLeft = 1,
    SizingRight = 2,
    SizingTop = 3,
    SizingTopLeft = 4,
    SizingTopRight = 5,
    SizingBottom = 6,
    SizingBottomLeft = 7,
    SizingBottomRight = 8,
};

// The window's minimum size and its size at creation, frame included, at 96 DPI.
const int minPanelWidth = 436;
const int minPanelHeight = 421;
const int initialPanelWidth = 500;
const int initialPanelHeight = 490;

PanelSize minPanelSize(int dpi);
PanelSize initialPanelSize(int dpi);

// Keeps the dragged window rectangle at least minPanelSize(dpi) by moving the edges the edge
// code allows; other edge codes change nothing.
void limitPanelSize(int edge, PanelRect& dragRect, int dpi = baseDpi);

struct ControlPlacement {
    int x, y, width, height;
};

// In creation order.
enum PanelControl {
    NormalizeButton,
    ChartTypeCombo,
    SamplesCombo,
    SmoothingEdit,
    SmoothingLabel,
    PanelControlCount,
};

const int controlStripHeight = 30;

// Position and creation size of a control in a clientWidth by clientHeight client area at dpi;
// combo box heights include their drop-down lists. All zero for an unknown control.
ControlPlacement panelControlPlacement(PanelControl c, int clientWidth, int clientHeight, int dpi = baseDpi);

// Height of the visible graph above the control strip at dpi; never negative (a minimized
// dialog reports an empty client area).
int graphHeightFor(int clientHeight, int dpi = baseDpi);
