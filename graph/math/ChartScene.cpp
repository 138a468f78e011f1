/*
 * Turns a chart's configuration into a flat list of drawing items, and a frame's data into marker
 * positions, without touching a graphics library. buildChartScene runs once per size or
 * configuration: it lays out the bands, derives the plot, polar geometry and ticks from them, then
 * appends items in the order they are to be painted. The position of the Markers item splits that
 * list into what lies under the markers and what lies over them. For each frame, drawingCopies and
 * placeMarkers use the finished scene without changing it and fill a reusable MarkerFrame.
 * sectorMask gives the polar clip as one byte per pixel.
 */
#include "graph/math/ChartScene.h"

#include <algorithm>
#include <cmath>

#include "graph/math/Angles.h"
#include "graph/math/CaptionAnchor.h"
#include "graph/math/CartesianMap.h"
#include "graph/math/LabelPlacement.h"
#include "graph/math/MarkerCut.h"
#include "graph/math/NumberFormat.h"
#include "graph/math/PointSort.h"
#include "graph/math/SeriesThinning.h"

namespace {

constexpr int markerStem = 5; // the graph's Stem shape; every other shape is drawn as a dot

// What GDI's box of a polygon region gives: the corners' bounds, or all zeros for an empty one.
IRect boxOf(const IPoint corners[4]) {
    // Starts from the first corner and widens to the others, so the corners may come in any order.
    IRect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < 4; ++i) {
        r.left = std::min(r.left, corners[i].x);
        r.top = std::min(r.top, corners[i].y);
        r.right = std::max(r.right, corners[i].x);
        r.bottom = std::max(r.bottom, corners[i].y);
    }
    // A box without area in either direction becomes all zeros, so later tests of right against
    // left and bottom against top see it as empty.
    if (r.right <= r.left || r.bottom <= r.top) return IRect{0, 0, 0, 0};
    return r;
}

std::string narrow(const wchar_t* wide) {
    std::string s;
    // Reads up to the terminating zero. Characters outside ASCII become '?', one for each wchar_t.
    for (; *wide; ++wide)
        s += static_cast<char>(*wide < 128 ? *wide : '?');
    return s;
}

// Items are appended in drawing order; the layer switches once the markers are placed.
struct SceneWriter {
    // Refers to the scene being built, which the helper functions also read while items are added.
    ChartScene& scene;
    // Copied into each new item, so changing it affects the items added afterwards and none
    // before.
    SceneLayer layer = SceneLayer::UnderMarkers;

    // The callers here finish with the returned reference before the next add, which matters
    // because growing the list can move its items.
    SceneItem& add(SceneShape shape, SceneClip clip) {
        scene.items.emplace_back();
        SceneItem& item = scene.items.back();
        item.shape = shape;
        item.layer = layer;
        item.clip = clip;
        return item;
    }
    void polygon(const IPoint corners[LayoutRegionCount][4], LayoutRegion band, uint32_t color) {
        SceneItem& item = add(SceneShape::FillPolygon, SceneClip::None);
        // The band's four corners are copied as laid out, not reduced to their bounding box.
        std::copy(corners[band], corners[band] + 4, item.corners);
        item.color = color;
        item.band = band;
    }
    void fill(const IRect& rect, uint32_t color) { // the plot
        SceneItem& item = add(SceneShape::FillRect, SceneClip::None);
        item.rect = rect;
        item.color = color;
        item.band = PlotRegion;
    }
    void line(FPoint a, FPoint b, const ScenePen& pen, SceneClip clip) {
        SceneItem& item = add(SceneShape::Line, clip);
        item.a = a;
        item.b = b;
        item.pen = pen;
    }
    void text(const SceneText& t, SceneClip clip) { add(SceneShape::Text, clip).text = t; }
};

// The box of a text about its anchor, turned by the rotation (0 or -90 degrees).
void placeBox(SceneText& t) {
    const float w = t.extent.width, h = t.extent.height;
    // u runs along the text and v across its lines, both measured from the anchor. Centre
    // alignment starts half a size before it, far alignment a full size.
    const float u0 = t.align == AlignCenter ? -w / 2 : t.align == AlignFar ? -w : 0;
    const float v0 = t.lineAlign == AlignCenter ? -h / 2 : t.lineAlign == AlignFar ? -h : 0;
    // For a 40 x 10 text, centred along the line and near across it, at anchor (100, 50), the
    // level box is 80 to 120 by 50 to 60. Turned by -90 degrees it is 100 to 110 by 30 to 70.
    if (t.rotationDeg == 0) {
        t.left = t.anchor.X + u0;
        t.top = t.anchor.Y + v0;
        t.right = t.left + w;
        t.bottom = t.top + h;
        return;
    }
    // Turned by -90 degrees on a screen whose y grows downwards: (u, v) goes to (x + v, y - u).
    t.left = t.anchor.X + v0;
    t.right = t.left + h;
    t.bottom = t.anchor.Y - u0;
    t.top = t.bottom - w;
}

SceneText makeText(TextPurpose purpose, const std::string& text, const TextFont& font, uint32_t color,
                   FPoint anchor, int align, int lineAlign, float rotation, TextExtent extent) {
    SceneText t;
    t.purpose = purpose;
    t.text = text;
    t.font = font;
    t.color = color;
    t.anchor = anchor;
    t.align = align;
    t.lineAlign = lineAlign;
    t.rotationDeg = rotation;
    t.extent = extent;
    // Needs anchor, alignments, rotation and extent, so it comes after all of them are set.
    placeBox(t);
    return t;
}

// 1. The outer bands and the captions in them, as the graph's margins are drawn.
void addMargins(SceneWriter& out, const ChartConfig& c, const IPoint corners[LayoutRegionCount][4],
                const TextMeasurer& measure) {
    // The bands come first in the list, so the captions added below are painted over them.
    for (LayoutRegion r : {TopMarginRegion, BottomMarginRegion, LeftMarginRegion, RightMarginRegion})
        out.polygon(corners, r, c.style.marginBackColor);
    struct CaptionPlace {
        TextPurpose purpose;
        const std::string& text;
        LayoutRegion band;
        FontRole role;
        const char* family;
        int size;
        uint32_t color;
        bool vertical;
    };
    // The entries refer to the strings in c and copy nothing. The last field turns the y caption
    // to read along the left band.
    const CaptionPlace captions[] = {
        {TextPurpose::Title, c.title, TopMarginRegion, FontRole::Title, c.style.titleFontName,
         c.style.titleFontSize, c.style.titleColor, false},
        {TextPurpose::XCaption, c.xCaption, BottomMarginRegion, FontRole::Caption, c.style.captionFontName,
         c.style.captionFontSize, c.style.xCaptionColor, false},
        {TextPurpose::YCaption, c.yCaption, LeftMarginRegion, FontRole::Caption, c.style.captionFontName,
         c.style.captionFontSize, c.style.yCaptionColor, true},
    };
    for (const CaptionPlace& cap : captions) {
        const IRect box = out.scene.bandBoxes[cap.band];
        // A caption without text or without room gets no item.
        if (cap.text.empty() || box.right <= box.left || box.bottom <= box.top) continue;
        const TextFont font{cap.role, cap.family, static_cast<float>(cap.size), c.dpi};
        // Measuring and drawing use the same cut, at most 255 bytes, so the box matches the text
        // shown.
        const TextExtent e = measure(font, cap.text.substr(0, 255));
        // captionAnchor assumes centre and near alignment, which is why these two are fixed below.
        // For a vertical caption 14.2 high in a band from x = 0 to 30, the height rounds up to 15
        // and anchor.X is 7.5, so the text covers 7.5 to 21.7.
        const FPoint anchor = captionAnchor(box, e.width, e.height, cap.vertical);
        out.text(makeText(cap.purpose, cap.text.substr(0, 255), font, cap.color, anchor, AlignCenter,
                          AlignNear, cap.vertical ? -90.0f : 0.0f, e),
                 SceneClip::None);
    }
}

// One tick array: values and count as the generator left them.
struct Ticks {
    // A reference into the tick list, so a Ticks must not outlive the list it was made from.
    const std::vector<double>& values;
    int count;
};
Ticks majors(const TickList& l) {
    // A list given by the configuration may state more ticks than it holds; the smaller number
    // keeps reads inside the vector.
    return {l.ticks, std::min<int>(l.tickCount, static_cast<int>(l.ticks.size()))};
}
Ticks minors(const TickList& l) {
    return {l.minorTicks, std::min<int>(l.minorTickCount, static_cast<int>(l.minorTicks.size()))};
}

// 2. A cartesian grid: lines over the plot at every tick whose foot lies on the plot's edge.
void addCartesianGrid(SceneWriter& out, const ChartScene& s, const CartesianSteps& steps,
                      const ScenePen& pen) {
    // The limits are rounded to float as the ticks are, so a tick on a limit maps to the same
    // place as the limit itself.
    const float yMin = static_cast<float>(s.yMin), yMax = static_cast<float>(s.yMax);
    const float xMin = static_cast<float>(s.xMin), xMax = static_cast<float>(s.xMax);
    // Minor lines come before major ones, so the major ones end up on top where both fall
    // together.
    for (const Ticks& t : {minors(s.xTicks), majors(s.xTicks)})
        for (int i = 0; i < t.count; ++i) {
            const float v = static_cast<float>(t.values[i]);
            const FPoint a = mapCartesian(steps, v, yMin), b = mapCartesian(steps, v, yMax);
            // Testing one end is enough: the mapping has no shear, so both ends share the same X.
            // Ticks outside the plot are dropped here, those exactly on either edge stay.
            if (a.X >= s.plotRect.left && a.X <= s.plotRect.right) out.line(a, b, pen, SceneClip::Plot);
        }
    for (const Ticks& t : {minors(s.yTicks), majors(s.yTicks)})
        for (int i = 0; i < t.count; ++i) {
            const float v = static_cast<float>(t.values[i]);
            const FPoint a = mapCartesian(steps, xMin, v), b = mapCartesian(steps, xMax, v);
            if (a.Y >= s.plotRect.top && a.Y <= s.plotRect.bottom) out.line(a, b, pen, SceneClip::Plot);
        }
}

// 2. A polar grid: spokes strictly inside the angle range (the outline has its ends), rings over it.
void addPolarGrid(SceneWriter& out, const ChartScene& s, const ScenePen& pen) {
    const PolarGeometry& g = s.geometry;
    for (const Ticks& t : {minors(s.xTicks), majors(s.xTicks)})
        for (int i = 0; i < t.count; ++i) {
            const double v = t.values[i];
            // Written as a negation so that a tick that is not a number is skipped as well.
            if (!(v > g.xMin && v < g.xMax)) continue;
            double x1, y1, x2, y2;
            // A spoke runs from the ring of yMin to the ring of yMax at one angle.
            mapPolarPoint(g, v, g.yMin, x1, y1);
            mapPolarPoint(g, v, g.yMax, x2, y2);
            out.line(FPoint{static_cast<float>(x1), static_cast<float>(y1)},
                     FPoint{static_cast<float>(x2), static_cast<float>(y2)}, pen, SceneClip::Sector);
        }
    for (const Ticks& t : {minors(s.yTicks), majors(s.yTicks)})
        for (int i = 0; i < t.count; ++i) {
            const double v = t.values[i];
            // Unlike the spokes, rings on both limits are kept.
            if (!(v >= g.yMin && v <= g.yMax)) continue;
            SceneItem& arc = out.add(SceneShape::Arc, SceneClip::Sector);
            arc.centre = FPoint{static_cast<float>(g.cx), static_cast<float>(g.cy)};
            arc.radius = static_cast<float>(polarRadius(g, v));
            // The item counts degrees clockwise, the chart counterclockwise. A sector from 30 to
            // 150 degrees becomes start -30 with sweep -120, and the negative sweep makes
            // paintScene draw it counterclockwise.
            arc.startDeg = static_cast<float>(-s.polarStartDeg);
            arc.sweepDeg = static_cast<float>(s.polarStartDeg - s.polarEndDeg);
            arc.pen = pen;
        }
}

// 4. Tick marks: x marks stand on the bottom edge and point up, y marks on the left edge, right.
void addTickMarks(SceneWriter& out, const ChartScene& s, const CartesianSteps& steps, const ScenePen& pen) {
    const float yMin = static_cast<float>(s.yMin), xMin = static_cast<float>(s.xMin);
    // Both kinds go through one loop body and differ in their length alone.
    for (const auto& [t, length] : {std::pair<Ticks, int>{majors(s.xTicks), majorTickLength},
                                    std::pair<Ticks, int>{minors(s.xTicks), minorTickLength}})
        for (int i = 0; i < t.count; ++i) {
            const FPoint base = mapCartesian(steps, static_cast<float>(t.values[i]), yMin);
            // There is no range test here: marks beyond the plot are cut by the clip. The length
            // is subtracted because y grows downwards.
            out.line(base, FPoint{base.X, base.Y - length}, pen, SceneClip::Plot);
        }
    for (const auto& [t, length] : {std::pair<Ticks, int>{majors(s.yTicks), majorTickLength},
                                    std::pair<Ticks, int>{minors(s.yTicks), minorTickLength}})
        for (int i = 0; i < t.count; ++i) {
            const FPoint base = mapCartesian(steps, xMin, static_cast<float>(t.values[i]));
            out.line(base, FPoint{base.X + length, base.Y}, pen, SceneClip::Plot);
        }
}

// A label's value within the window of values that get labels: the axis range unless one is given.
bool inWindow(double v, double lo, double hi, double rangeMin, double rangeMax) {
    // A limit that is not a number means none was given. The two ends fall back separately, so a
    // window may set one and leave the other to the axis.
    if (std::isnan(lo)) lo = rangeMin;
    if (std::isnan(hi)) hi = rangeMax;
    // Both ends count as inside. A value that is not a number fails the comparison and gets no
    // label.
    return v >= lo && v <= hi;
}

TextFont tickFont(const ChartConfig& c) {
    // The style holds this name in wide characters, while TextFont takes a narrow string.
    return TextFont{FontRole::TickLabel, narrow(c.style.tickFontName),
                    static_cast<float>(c.style.tickFontSize)};
}

// 6. Numbers below and left of a cartesian plot (x first), or the custom list below it.
void addCartesianLabels(SceneWriter& out, const ChartConfig& c, const CartesianSteps& steps,
                        const TextMeasurer& measure) {
    const ChartScene& s = out.scene;
    const TextFont font = tickFont(c);
    const uint32_t color = c.style.tickColor;
    // One line for the x labels of both kinds, a gap below the upper edge of the bottom axis band.
    const float y = static_cast<float>(s.bandBoxes[BottomAxisRegion].top + labelGap(c.style.tickFontSize));
    char text[256];
    // Custom labels replace the numbers on the x axis; the y axis has numbers alone.
    const bool numericX = c.showXLabels && !c.customXLabels, yLabels = c.showYLabels;
    if (numericX) {
        int lastRight = 0; // so a label reaching pixel 0 is never drawn
        const Ticks t = majors(s.xTicks);
        for (int i = 0; i < t.count; ++i) {
            const double v = t.values[i];
            if (!inWindow(v, c.xLabelWindowMin, c.xLabelWindowMax, s.xMin, s.xMax)) continue;
            // formatNumber writes into text, and its result says how much of it forms the label.
            // The buffer is reused for each number, so the string has to copy it now.
            const std::string label(text, formatNumber(c.style.xNumberFormat, c.style.xDecimals, text, v));
            const TextExtent e = measure(font, label);
            // The mapped X of the tick is the label's centre, since the text is aligned to the
            // centre.
            const float x = mapCartesian(steps, static_cast<float>(v), static_cast<float>(s.yMin)).X;
            if (xLabelFits(x, e.width, lastRight))
                out.text(makeText(TextPurpose::XNumber, label, font, color, FPoint{x, y}, AlignCenter,
                                  AlignNear, 0, e),
                         SceneClip::None);
        }
    }
    if (yLabels) {
        // With far alignment the numbers end here, 2 pixels left of the band's inner edge, and
        // line up on the right.
        const float x = static_cast<float>(s.bandBoxes[LeftAxisRegion].right - 2);
        const Ticks t = majors(s.yTicks);
        for (int i = 0; i < t.count; ++i) {
            const double v = t.values[i];
            if (!inWindow(v, c.yLabelWindowMin, c.yLabelWindowMax, s.yMin, s.yMax)) continue;
            const std::string label(text, formatNumber(c.style.yNumberFormat, c.style.yDecimals, text, v));
            const TextExtent e = measure(font, label);
            // The anchor goes up by half the text's height, as near alignment hangs the text below
            // it. A tick at y = 200 with a height of 14 covers 193 to 207.
            const float ty = mapCartesian(steps, static_cast<float>(s.xMin), static_cast<float>(v)).Y;
            out.text(makeText(TextPurpose::YNumber, label, font, color, FPoint{x, ty - e.height / 2},
                              AlignFar, AlignNear, 0, e),
                     SceneClip::None);
        }
    }
    // These are not tested for overlap, unlike the numbers; a custom label inside the window is
    // placed even if it touches its neighbour.
    if (c.showXLabels && c.customXLabels)
        for (const ChartAxisLabel& l : c.xLabels) {
            if (!inWindow(l.value, c.xLabelWindowMin, c.xLabelWindowMax, s.xMin, s.xMax)) continue;
            // Cut before measuring, so the anchor and box belong to the text as drawn.
            const std::string label = l.text.substr(0, 254);
            const TextExtent e = measure(font, label);
            const FPoint anchor{customLabelAnchorX(s.plotRect, l.value, s.xMin, s.xMax), y};
            out.text(makeText(TextPurpose::XLabel, label, font, color, anchor, AlignCenter, AlignNear, 0, e),
                     SceneClip::None);
        }
}

// 6. Polar labels just outside the outer ring, pointing away from the centre, kept to the plot.
void addPolarLabels(SceneWriter& out, const ChartConfig& c, const TextMeasurer& measure) {
    const ChartScene& s = out.scene;
    // A polar chart has labels for the angle axis and none for the radius, so showYLabels has no
    // effect here.
    if (!c.showXLabels) return;
    const TextFont font = tickFont(c);
    const int gap = labelGap(c.style.tickFontSize);
    for (const ChartAxisLabel& l : c.xLabels) {
        if (!inWindow(l.value, c.xLabelWindowMin, c.xLabelWindowMax, s.xMin, s.xMax)) continue;
        const FPoint anchor = polarLabelAnchor(s.geometry, s.plotRect, l.value, gap);
        int align = AlignCenter, lineAlign = AlignCenter;
        // The alignment follows from where the anchor lies relative to the centre, so the anchor
        // has to be known first.
        polarLabelAlignment(anchor, s.geometry.cx, s.geometry.cy, align, lineAlign);
        const std::string label = l.text.substr(0, 254);
        const TextExtent e = measure(font, label);
        out.text(
            makeText(TextPurpose::PolarLabel, label, font, c.style.tickColor, anchor, align, lineAlign, 0, e),
            SceneClip::Plot);
    }
}

} // namespace

ChartScene buildChartScene(const ChartConfig& c, int width, int height, const TextMeasurer& measure) {
    ChartScene s;
    // Negative sizes count as 0, which leaves no plot and leads to the early return below.
    s.width = width > 0 ? width : 0;
    s.height = height > 0 ? height : 0;
    s.polar = c.polar;
    s.polarStartDeg = c.polarStartDeg;
    s.polarEndDeg = c.polarEndDeg;
    s.xMin = c.xMin;
    s.xMax = c.xMax;
    s.yMin = c.yMin;
    s.yMax = c.yMax;
    s.markerShape = c.markerShape;
    // Fast drawing forces the marker colour opaque: 0x80336699 becomes 0xFF336699.
    s.markerColor = c.fastDrawing ? (c.seriesColor | 0xFF000000u) : c.seriesColor;
    s.markerLineWidth = c.seriesLineWidth;

    IPoint corners[LayoutRegionCount][4];
    // The rest of the build derives from these corners: the boxes, the plot, and from it the
    // geometry and default tick spacing.
    layoutCorners(IRect{0, 0, s.width, s.height}, c.bands, corners);
    for (int r = 0; r < LayoutRegionCount; ++r)
        s.bandBoxes[r] = boxOf(corners[r]);
    // Bands wider than the chart cross over: no plot then, whatever its corners' bounds say.
    const IPoint plotTopLeft = corners[PlotRegion][0], plotBottomRight = corners[PlotRegion][2];
    // Bounds hide a crossing. With the left edge at x = 60 and the right one at 40, boxOf would
    // give a plot 20 wide where there is none.
    if (plotBottomRight.x <= plotTopLeft.x || plotBottomRight.y <= plotTopLeft.y)
        s.bandBoxes[PlotRegion] = IRect{0, 0, 0, 0};
    s.plotRect = s.bandBoxes[PlotRegion];
    const int w = s.plotRect.right - s.plotRect.left, h = s.plotRect.bottom - s.plotRect.top;

    // The ranges and angles have to be in place before computePolarGeometry, which completes the
    // geometry from them and the plot.
    s.geometry.polarStartRad = c.polarStartDeg * degreesToRadians;
    s.geometry.polarEndRad = c.polarEndDeg * degreesToRadians;
    s.geometry.xMin = c.xMin;
    s.geometry.xMax = c.xMax;
    s.geometry.yMin = c.yMin;
    s.geometry.yMax = c.yMax;
    computePolarGeometry(s.geometry, s.plotRect, c.polarInnerRadius, c.polarOuterMargin);
    // A given list is copied into the scene and used as it is. Otherwise ticks are generated for
    // the configured length, or for the plot's own size when that is not positive.
    if (c.xTickList)
        s.xTicks = *c.xTickList;
    else
        generateTicks(s.xTicks, c.tickWidth > 0 ? c.tickWidth : w, c.xMin, c.xMax);
    if (c.yTickList)
        s.yTicks = *c.yTickList;
    else
        generateTicks(s.yTicks, c.tickHeight > 0 ? c.tickHeight : h, c.yMin, c.yMax);

    // The writer holds a reference to s, so the items go straight into the scene that is returned.
    SceneWriter out{s};
    addMargins(out, c, corners, measure);
    // Needed in two places, the early return and the end of the build. A polar chart has no inner
    // bands to fill, as its plot fill reaches around the sector.
    const auto addInnerBands = [&] {
        if (!c.polar)
            for (LayoutRegion r : {TopAxisRegion, BottomAxisRegion, LeftAxisRegion, RightAxisRegion})
                out.polygon(corners, r, c.style.axisBackColor);
    };
    // Without a plot the list ends after the bands, with no Markers item. startFrame makes the
    // same test, so placeMarkers gives no markers either.
    if (w <= 0 || h <= 0) {
        addInnerBands(); // the bands still fill the window's rest
        return s;
    }

    // 2. The plot's background, then the grid within the plot or the sector.
    const ScenePen gridPen{c.style.gridColor, c.style.gridWidth, c.style.gridDashStyle};
    const ScenePen framePen{c.style.frameColor, c.style.frameWidth, 0};
    const CartesianSteps steps = cartesianSteps(s.plotRect, c.xMin, c.xMax, c.yMin, c.yMax);
    // An empty range such as xMin = xMax gives an infinite scale. Grid, markers and tick marks are
    // then left out, while the plot's fill and its frame stay.
    const bool mapped = !c.polar && cartesianStepsUsable(steps);
    if (!c.polar) {
        out.fill(s.plotRect, c.style.plotBackColor);
    } else {
        out.fill(s.plotRect, c.style.marginBackColor); // outside the sector
        // The sector is painted over the rectangle before it, so this order gives the ring its own
        // colour.
        out.add(SceneShape::FillSector, SceneClip::None).color = c.style.plotBackColor;
    }
    if (c.showGrid) {
        if (c.polar)
            addPolarGrid(out, s, gridPen);
        else if (mapped)
            addCartesianGrid(out, s, steps, gridPen);
    }

    // 3. The markers, inside the plot or the sector; what follows lies over them.
    if (c.polar || mapped) out.add(SceneShape::Markers, c.polar ? SceneClip::Sector : SceneClip::Plot);
    // Has to stand after the Markers item and before the tick marks: CairoChart picks the items it
    // lays over the markers by this layer.
    out.layer = SceneLayer::OverMarkers;

    // 4.-5. Tick marks and the frame on the plot's outermost pixels, or along the sector.
    if (mapped && c.showAxes) addTickMarks(out, s, steps, framePen);
    if (c.polar) {
        out.add(SceneShape::OutlineSector, SceneClip::None).pen = framePen;
    } else {
        SceneItem& frame = out.add(SceneShape::OutlineRect, SceneClip::None);
        // The full plot box; the painter moves the stroke onto its outermost pixels.
        frame.rect = s.plotRect;
        frame.pen = framePen;
    }

    // 6. The inner bands, erasing the labels of a previous frame, and the labels.
    addInnerBands();
    // Labels come after the inner bands, which would otherwise cover them.
    if (c.showXLabels || c.showYLabels) {
        if (c.polar)
            addPolarLabels(out, c, measure);
        else
            addCartesianLabels(out, c, steps, measure);
    }
    return s;
}

void drawingCopies(const double* x, const double* y, int n, float* xs, float* ys) {
    // xs and ys need room for n values each; the caller provides it.
    for (int i = 0; i < n; ++i)
        xs[i] = static_cast<float>(x[i]);
    constexpr double top = 3.4028234663852886e38;
    for (int i = 0; i < n; ++i) {
        const double v = y[i];
        // Values beyond top, infinities included, are held there, so 1e300 stays a finite float
        // and its stem still has a direction. A value that is not a number fails both comparisons
        // and passes through.
        ys[i] = static_cast<float>(v > top ? top : v < -top ? -top : v);
    }
}

namespace {

// The frame's first n points hold the data; they become the markers, in place.
void placeLoadedMarkers(const ChartScene& s, int n, MarkerFrame& f) {
    // Reading and writing share this array. That works because f.count never runs ahead of the
    // index being read.
    FPoint* p = f.points.data();
    if (s.polar) {
        // Polar data keeps its input order and is neither sorted nor thinned.
        const PolarGeometry& g = s.geometry;
        for (int i = 0; i < n; ++i) {
            const FPoint q = p[i];
            // Written this way round so that a coordinate that is not a number is skipped too.
            if (!(q.X >= g.xMin && q.X <= g.xMax && q.Y >= g.yMin && q.Y <= g.yMax)) continue;
            // Closes the gaps left by skipped points: if the first of three is out of range, the
            // second moves to slot 0 and the third to slot 1.
            p[f.count] = q;
            f.stemEnds[f.count++] = q;
        }
        // Stems reach out to radius value 0 at the same angle.
        if (s.markerShape == markerStem)
            mapPolarStems(g, p, f.count, 0.0, p, f.stemEnds.data());
        else
            mapPolarPoints(g, p, f.count, p);
        return;
    }
    const CartesianSteps steps = cartesianSteps(s.plotRect, s.xMin, s.xMax, s.yMin, s.yMax);
    // The frame's count is still 0 here, so an unusable mapping draws no markers. buildChartScene
    // leaves out the Markers item by the same test.
    if (!cartesianStepsUsable(steps)) return;
    // Cutting to the range and thinning both work on neighbours, so the points have to be in x
    // order first.
    sortPointsByX(p, n);
    const int m = cutToXRange(p, n, s.xMin, s.xMax);
    if (m <= 0) return;
    // The cut compares data values and the thinning compares pixels, so the mapping has to happen
    // between the two.
    mapCartesianPoints(steps, p, m);
    // Points closer than sqrt(2) px to the last marker would land on it.
    const int kept =
        thinMarkers(p, m, FPoint{static_cast<float>(s.plotRect.left), static_cast<float>(s.plotRect.top)});
    // Points off the plot keep their thinning role but draw only what reaches the clip.
    const float width = s.markerLineWidth > 0 ? s.markerLineWidth : 0.0f;
    // The plot is widened by half a dot, the line width and 2 pixels, so a marker whose centre
    // lies just outside still shows the part that reaches in.
    const ClipBox box = clipBoxAround(s.plotRect, markerDotDiameter / 2 + width + 2.0f);
    const float bottom = static_cast<float>(s.plotRect.bottom);
    for (int i = 0; i < kept; ++i) {
        // A copy, so the cut can shorten the stem without disturbing the thinned list.
        FPoint q = p[i];
        float stemEndY = bottom;
        const bool shows =
            s.markerShape == markerStem ? cutStemToClip(q, stemEndY, box) : dotReachesClip(q, box);
        if (!shows) continue;
        p[f.count] = q;
        // The stem's foot takes the marker's own X, which keeps cartesian stems vertical. Dots get
        // an entry too, so both arrays stay in step.
        f.stemEnds[f.count++] = FPoint{q.X, stemEndY};
    }
}

bool startFrame(const ChartScene& s, int n, MarkerFrame& f) {
    // Cleared before the tests, so a frame refused here is empty and doesn't show the markers of
    // the last one.
    f.count = 0;
    if (n <= 0 || s.plotRect.right <= s.plotRect.left || s.plotRect.bottom <= s.plotRect.top) return false;
    // Both arrays grow together and never shrink. Their size may exceed the marker count, so
    // readers have to stop at count.
    if (static_cast<int>(f.points.size()) < n) {
        f.points.resize(static_cast<size_t>(n));
        f.stemEnds.resize(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

void placeMarkers(const ChartScene& s, const float* xs, const float* ys, int n, MarkerFrame& f) {
    if (!xs || !ys || !startFrame(s, n, f)) return;
    // The data is copied into the frame first, so sorting and mapping leave the caller's arrays as
    // they were.
    for (int i = 0; i < n; ++i)
        f.points[i] = FPoint{xs[i], ys[i]};
    placeLoadedMarkers(s, n, f);
}

void placeMarkers(const ChartScene& s, const FPoint* points, int n, MarkerFrame& f) {
    // Does the same for data already held as points; from the copy on, both forms share one path.
    if (!points || !startFrame(s, n, f)) return;
    std::copy(points, points + n, f.points.begin());
    placeLoadedMarkers(s, n, f);
}

void sectorMask(const ChartScene& s, std::vector<uint8_t>& mask) {
    // Row by row without padding, the layout clipSpansFromMask is given by CairoChart. Pixels not
    // set below stay 0.
    mask.assign(static_cast<size_t>(s.width) * s.height, 0);
    const PolarGeometry& g = s.geometry;
    const double r0 = g.polarRadiusMin, r1 = g.polarRadiusMax;
    const double sweep = s.polarEndDeg - s.polarStartDeg;
    // A zero or reversed range, or one that is not a number, leaves the mask empty.
    if (!(sweep > 0)) return;
    // The angle range by the sides of its two edge rays (y up): no arc tangent per pixel.
    const double sx = std::cos(s.polarStartDeg * degreesToRadians),
                 sy = std::sin(s.polarStartDeg * degreesToRadians);
    const double ex = std::cos(s.polarEndDeg * degreesToRadians),
                 ey = std::sin(s.polarEndDeg * degreesToRadians);
    const auto withinAngles = [&](double dx, double dy) {
        if (sweep >= 360) return true;
        // Signs of cross products: fromStart is positive counterclockwise of the start ray, toEnd
        // clockwise of the end ray. For 0 to 90 degrees, (3, 4) gives 4 and 3 and is inside; (-3,
        // 4) gives 4 and -3 and is outside.
        const double fromStart = sx * dy - sy * dx, toEnd = dx * ey - dy * ex;
        // Past 180 degrees the two half planes no longer meet in the sector, so the gap is tested
        // instead. For 0 to 270 degrees, (3, -4) gives 3 and 4, both positive, and lies in the
        // gap.
        if (sweep > 180) return !(ex * dy - ey * dx > 0 && dx * sy - dy * sx > 0); // outside the gap
        return fromStart >= 0 && toEnd >= 0;
    };
    // Only the outer ring's square can hold the sector.
    const int top = std::max(0, g.cy - g.polarRadiusMax),
              bottom = std::min(s.height - 1, g.cy + g.polarRadiusMax);
    // Limited to the chart's columns, with both ends included, so the index below stays inside the
    // mask when the ring reaches past an edge.
    const int left = std::max(0, g.cx - g.polarRadiusMax),
              right = std::min(s.width - 1, g.cx + g.polarRadiusMax);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // y is turned round here, because the angles count with y pointing up.
            const double dx = x - g.cx, dy = g.cy - y;
            const double r2 = dx * dx + dy * dy;
            // Comparing squares saves a root per pixel. Both rings belong to the sector: with r1 =
            // 100, (60, 80) gives exactly 10000 and stays, (60, 81) gives 10161 and is dropped.
            if (r2 < r0 * r0 || r2 > r1 * r1) continue;
            if (withinAngles(dx, dy)) mask[static_cast<size_t>(y) * s.width + x] = 1;
        }
}
