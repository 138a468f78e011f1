// The graph's state as the platform-free chart description reads it. Window thread.
#include "graph/Caption.h"
#include "graph/ZRGraph2D.h"

namespace {

// Takes the length from textLength, not from a terminator; a missing caption reads as an empty
// string.
std::string captionText(const Caption* caption) {
    return caption ? std::string(caption->text, static_cast<size_t>(caption->textLength)) : std::string();
}

} // namespace

// Gathers the graph's current settings into a new ChartConfig, turning the integer flags into
// bools. Without a style, the config keeps its own default one.
ChartConfig ZRGraph2D::sceneConfig() const {
    ChartConfig c;
    if (style) c.style = *style;
    c.bands = bands;
    c.polar = polar != 0;
    c.polarStartDeg = polarStartDeg;
    c.polarEndDeg = polarEndDeg;
    c.polarInnerRadius = polarInnerRadius;
    c.polarOuterMargin = polarOuterMargin;
    c.title = captionText(titleCaption);
    c.xCaption = captionText(xCaption);
    c.yCaption = captionText(yCaption);
    c.xMin = xMin;
    c.xMax = xMax;
    c.yMin = yMin;
    c.yMax = yMax;
    c.showGrid = showGrid != 0;
    c.showAxes = showAxes != 0;
    c.showXLabels = showXLabels != 0;
    c.showYLabels = showYLabels != 0;
    c.customXLabels = customXLabels != 0;
    // Follows the linked list from its head, so the labels keep the list's order.
    for (const AxisLabel* node = xLabelsHead; node; node = node->next)
        c.xLabels.push_back(ChartAxisLabel{node->text, node->value});
    c.xLabelWindowMin = xLabelWindowMin;
    c.xLabelWindowMax = xLabelWindowMax;
    c.yLabelWindowMin = yLabelWindowMin;
    c.yLabelWindowMax = yLabelWindowMax;
    c.fastDrawing = fastDrawing != 0;
    // These are addresses of the graph's lists, not copies: the config must not outlive the graph,
    // and later changes to the lists show through it.
    c.xTickList = &xTickList;
    c.yTickList = &yTickList;
    return c;
}
