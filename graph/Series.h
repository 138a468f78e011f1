// One data series of a graph: the values as given, float copies for drawing, and its look.
#pragma once

#include <cstdint>
#include <vector>

class ZRGraph2D;

enum MarkerShape { Dot = 2, Stem = 5 };

struct Series {
    ZRGraph2D* graph = nullptr;
    std::vector<float> xs, ys;            // drawing copies, capacity entries
    std::vector<double> xValues, yValues; // the values passed in
    int capacity = 0;
    int pointCount = 0; // points drawn, from index 0
    int zOrder = 0;
    char name[256] = {0};
    int nameLength = 0;
    int type = 0; // the graph's plotStyle at creation
    uint32_t color = 0xDC00FF00;
    int dashStyle = 0;
    float lineWidth = 1.0f;
    int markerShape = Dot;
};

// A custom x-axis tick label (singly linked, owned by the graph).
struct AxisLabel {
    char text[256] = {0};
    double value = 0;
    AxisLabel* next = nullptr;
};
