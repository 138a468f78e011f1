#pragma once
// Geometry of the settings panel: the minimum window size while sizing, and where the
// graph and the five controls sit in a client area. Dialog thread.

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

const int minPanelWidth = 436;
const int minPanelHeight = 421;

// Keeps the dragged window rectangle at least minPanelWidth by minPanelHeight by moving
// the edges the edge code allows; other edge codes change nothing.
void limitPanelSize(int edge, PanelRect& dragRect);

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

// Position and creation size of a control in a clientWidth by clientHeight client area;
// combo box heights include their drop-down lists. All zero for an unknown control.
ControlPlacement panelControlPlacement(PanelControl c, int clientWidth, int clientHeight);

// Height of the visible graph above the control strip; never negative (a minimized
// dialog reports an empty client area).
int graphHeightFor(int clientHeight);
