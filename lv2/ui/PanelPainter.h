#pragma once
// Draws the panel strip and an open list with Cairo, in the look of the module's controls under
// Wine: the light strip, sunken white boxes, the check box, the lists' arrow buttons. The face
// is the module's: Palatino at a cell height of 14 pixels, else the first of the panel's faces
// in which every text fits its control (the module's rule). UI thread.

#include <cairo/cairo.h>

#include "lv2/ui/PanelModel.h"

class PanelPainter {
  public:
    PanelPainter();
    ~PanelPainter();
    PanelPainter(const PanelPainter&) = delete;
    PanelPainter& operator=(const PanelPainter&) = delete;

    // The strip under the chart, over the whole width of the client area.
    void drawStrip(cairo_t* cr, const PanelModel& panel);
    // The open list, if any, over whatever lies under it.
    void drawList(cairo_t* cr, const PanelModel& panel);

    // The face chosen and its cell height, for the report and the tests.
    const char* faceName() const;
    int fontHeight() const { return height; }

  private:
    void useFont(cairo_t* cr) const;
    void text(cairo_t* cr, const char* s, double x, double top, double boxHeight, bool white) const;
    void chooseFont();

    cairo_font_face_t* face = nullptr;
    int faceIndex = 0;
    int height = 14;
    double size = 14.0; // the em size that gives the cell height
    double ascent = 11.0;
};
