#pragma once

#include "graph/math/GraphTypes.h"

#include <vector>

// Tick values of one axis and the pixel end points the plot render fills in for them.
// Only the first tickCount / minorTickCount entries are meaningful; the vectors only grow.
struct TickList {
    std::vector<double> ticks; // major (labelled) ticks, ascending
    int tickCount = 0;
    std::vector<FPoint> tickPoints, tickFarPoints;
    std::vector<double> minorTicks; // unlabelled ticks, ascending
    int minorTickCount = 0;
    std::vector<FPoint> minorTickPoints, minorTickFarPoints;
};

// Window thread (called by the range setters). Fills the list for the range min..max on an axis of
// length pixels. A vector is resized only when a count exceeds its size, so similar ranges allocate
// nothing; the point arrays of a list that grew are zeroed, otherwise they keep their old contents.
// max < min or a non-finite limit gives no ticks at all.
void generateTicks(TickList& list, int length, double min, double max);
