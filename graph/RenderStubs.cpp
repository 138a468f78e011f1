// Temporary empty renderers until their real files land; each goes as soon as its real one exists.
#include "graph/ZRGraph2D.h"

void ZRGraph2D::drawSeriesPoints(DrawingSurface&, GpMatrix*) {}
void ZRGraph2D::drawPolarSeriesPoints(DrawingSurface&) {}
void ZRGraph2D::drawTickLabels(DrawingSurface&, LabelAxes) {}
void ZRGraph2D::drawAxisLabels(DrawingSurface&, LabelAxes) {}
void ZRGraph2D::drawPolarAxisLabels(DrawingSurface&, LabelAxes) {}
