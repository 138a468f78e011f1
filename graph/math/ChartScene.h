// A chart frame as a plain list of what to draw, in order, for any painter: the GDI+ graph in the
// module and the Cairo chart natively draw the same list. Text measurement is an input, so the
// layout needs no window. Coordinates are the graph's: client pixels, y down, a pixel's centre at
// its whole coordinates for lines, arcs and markers; filled rectangles and polygons cover the
// pixels [left, right) x [top, bottom). Any thread; nothing is shared.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graph/GraphStyle.h"
#include "graph/math/GraphTypes.h"
#include "graph/math/Layout.h"
#include "graph/math/PolarMap.h"
#include "graph/math/TickGeneration.h"

// The three fonts of a chart (GraphStyle names their families and sizes in points).
enum class FontRole { Title, Caption, TickLabel };

struct TextFont {
    FontRole role;
    std::string family; // as the style names it ("Arial")
    float points;
    int dpi = 96; // pixels per inch the points are taken at
};

// The box a painter's text layer gives a single line of text, as GDI+ measures it: the glyphs'
// advance with the font's own padding, by the line's height.
struct TextExtent {
    float width = 0, height = 0;
};
using TextMeasurer = std::function<TextExtent(const TextFont& font, const std::string& text)>;

// A custom x-axis label: a text at a value.
struct ChartAxisLabel {
    std::string text;
    double value;
};

// Everything a chart's picture depends on apart from its size and its data: what the module's
// set-up of a graph leaves in it (effect/settings/ChartConfigs gives the four charts').
struct ChartConfig {
    GraphStyle style;
    BandSizes bands;
    bool polar = false;
    double polarStartDeg = 0, polarEndDeg = 0; // counter-clockwise from 3 o'clock
    int polarInnerRadius = 10, polarOuterMargin = 80;
    std::string title, xCaption, yCaption; // empty: not drawn
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool showGrid = false, showAxes = true, showXLabels = true, showYLabels = true;
    bool customXLabels = false;
    std::vector<ChartAxisLabel> xLabels; // in drawing order
    // Values outside these get no label; NaN: the axis range.
    double xLabelWindowMin = NAN, xLabelWindowMax = NAN, yLabelWindowMin = NAN, yLabelWindowMax = NAN;
    bool fastDrawing = false; // aliased plot and opaque markers
    int markerShape = 2;      // MarkerShape: Dot 2, Stem 5
    uint32_t seriesColor = 0xDC00FF00;
    float seriesLineWidth = 1.0f;
    // The plot size the module's ticks were generated for (they are made once, at set-up, and
    // their density depends on it); 0 x 0: the size laid out for the drawn chart.
    int tickWidth = 0, tickHeight = 0;
    // Pixels per inch of the texts' points (bands and radii above are pixels already).
    int dpi = 96;
    // Ticks made elsewhere, taken as they are (the module's graph keeps the ones its range setters
    // made); null: generated for the plot as above. Not owned; read only while the scene is built.
    const TickList* xTickList = nullptr;
    const TickList* yTickList = nullptr;
};

// Which pixels an item keeps to.
enum class SceneClip { None, Plot, Sector };

// Items before the markers lie under them; items after them are drawn over them.
enum class SceneLayer { UnderMarkers, OverMarkers };

enum class SceneShape {
    FillPolygon,   // corners, color: a layout band as its region fills it
    FillRect,      // rect, color
    OutlineRect,   // rect, pen: the pen's centre on the outermost pixels inside rect
    Line,          // a, b, pen
    Arc,           // centre, radius, startDeg, sweepDeg (clockwise on the screen, as GDI+), pen
    FillSector,    // the polar ring sector, color
    OutlineSector, // the sector's outline, pen
    Text,          // text
    Markers,       // where the series' markers go: markerFrame draws them
};

struct ScenePen {
    uint32_t color = 0xFFFFFFFF; // ARGB, not premultiplied
    float width = 1.0f;
    int dash = 0; // 0 solid, else a GDI+ dash style
};

// What a text is for, so that a painter can draw one kind at a time.
enum class TextPurpose { Title, XCaption, YCaption, XNumber, YNumber, XLabel, PolarLabel };

struct SceneText {
    std::string text;
    TextPurpose purpose = TextPurpose::Title;
    TextFont font;
    uint32_t color = 0xFFFFFFFF;
    FPoint anchor = {0, 0};
    int align = 0, lineAlign = 0; // LabelAlign of the box about the anchor, along and across the text
    float rotationDeg = 0;        // about the anchor: 0, or -90 for text reading upwards
    TextExtent extent;            // as measured
    float left = 0, top = 0, right = 0, bottom = 0; // the box on the screen, after the rotation
};

struct SceneItem {
    SceneShape shape = SceneShape::FillRect;
    SceneLayer layer = SceneLayer::UnderMarkers;
    SceneClip clip = SceneClip::None;
    uint32_t color = 0; // fills, ARGB
    int band = -1;      // FillPolygon, and FillRect of the plot: the LayoutRegion it fills
    ScenePen pen;
    IPoint corners[4] = {};
    IRect rect = {0, 0, 0, 0};
    FPoint a = {0, 0}, b = {0, 0};
    FPoint centre = {0, 0};
    float radius = 0, startDeg = 0, sweepDeg = 0;
    SceneText text;
};

// The tick marks' lengths into the plot.
constexpr int majorTickLength = 5;
constexpr int minorTickLength = 4;
// A dot marker's diameter in pixels.
constexpr float markerDotDiameter = 6.0f;

// One chart of one size: its layout, its geometry and its items. Built once per size and chart;
// a frame adds only its markers.
struct ChartScene {
    int width = 0, height = 0;
    IRect bandBoxes[LayoutRegionCount] = {}; // bounding boxes of the nine layout regions
    IRect plotRect = {0, 0, 0, 0};
    bool polar = false;
    PolarGeometry geometry; // polar charts: radii, centre, ranges
    double polarStartDeg = 0, polarEndDeg = 0;
    TickList xTicks, yTicks;      // values, and pixels where the scene placed them
    std::vector<SceneItem> items; // in drawing order
    int markerShape = 2;
    uint32_t markerColor = 0xFF00FF00; // ARGB as drawn: opaque when the chart draws fast
    float markerLineWidth = 1.0f;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// The scene of config at width x height, texts measured by measure. A size without room for a
// plot gives a scene of margins only (no plot items, an empty plotRect).
ChartScene buildChartScene(const ChartConfig& config, int width, int height, const TextMeasurer& measure);

// A frame's markers in pixels, after the cuts the graph makes: a cartesian series sorted by x, cut
// to the x range, mapped, thinned to one marker per sqrt(2) px and cut to what reaches the plot;
// a polar series kept within its ranges. A stem runs from points[i] to stemEnds[i]. The vectors
// only grow, so a painter that keeps one MarkerFrame allocates nothing after the first frames.
struct MarkerFrame {
    std::vector<FPoint> points, stemEnds;
    int count = 0;
};
// xs, ys: the series' drawing copies (float), n of them; or n points (x, y).
void placeMarkers(const ChartScene& scene, const float* xs, const float* ys, int n, MarkerFrame& frame);
void placeMarkers(const ChartScene& scene, const FPoint* points, int n, MarkerFrame& frame);

// The drawing copies the graph keeps of a series' values: x cast to float, y saturated at the
// float range. xs and ys hold n entries.
void drawingCopies(const double* x, const double* y, int n, float* xs, float* ys);

// The pixels a painter without the platform's own rules fills for the sector and for a dot: by
// pixel centres. The mask has width x height bytes, 1 inside the sector.
void sectorMask(const ChartScene& scene, std::vector<uint8_t>& mask);
