/*
 * Paints a recording's phase timeline in layers on one canvas: background, correlation band,
 * lanes, passages, time axis, legend and title. Columns become pixels through columnSpan and times
 * through timeX, both over the same plot width, so that passages and ticks line up with the
 * columns. Each column's pooled sums go through measurePhase, whose flags decide between a
 * coloured value and the grey of silence. No state is kept between calls.
 */
#include "report/TimelineDrawing.h"

#include <algorithm>
#include <cmath>

#include "scopehost/report/PhaseReportText.h"
#include "scopehost/report/ReportNumbers.h"

namespace {

// Rows of the picture, top to bottom.
const int plotLeft = timelinePlotLeft;
const int titleTop = 8;
const int bandTop = timelineBandTop, bandHeight = timelineBandHeight;
// The foot of the band that shows each column's lowest correlation.
const int lowestHeight = timelineBandHeight / 4;
using Lane = TimelineLane;
const int laneHeight = timelineLaneHeight, laneCount = timelineLaneCount;
// Rests on balanceLane being the last lane: 194 + 4 * 64 + 52 = 502. A lane added after it must be
// named here instead, or the shading ends too high and the axis and legend overlap it.
const int lanesBottom = timelineLaneTop(balanceLane) + laneHeight;
const int axisTop = lanesBottom + 10;
const int legendTop = axisTop + 56;
const int passageMarkTop = 30, passageMarkHeight = 6;
const int pastMarkHeight = 3;
const double widthScale = 2.0;    // the width lane's top
const double monoLossScaleDb = 6; // the mono loss lane's bottom
const uint32_t background = timelineBackground, text = 0xFFE0E0E0, dimText = 0xFFA0A0A0, grid = 0xFF3A3A3A;
const uint32_t laneFill = 0xFF262626, silenceFill = 0xFF4A4A4A, curve = 0xFF101010;
const uint32_t widthFill = 0xFF4A90D0, balanceFill = 0xFFC08AE0, monoLossFill = 0xFFE09040;
const uint32_t levelFill = 0xFF60B8A0, gatedLevelFill = 0xFF8A8A8A, gateLine = 0xFFE0E0E0;
// The shade's alpha of 0x40, about a quarter, lets the band and lanes show through.
const uint32_t passageMark = 0xFFE03020, passageShade = 0x40FF2010, pastMark = 0xFFFFFFFF;

int laneTop(Lane lane) {
    return timelineLaneTop(lane);
}

int plotWidth() {
    return timelinePlotWidth();
}

uint32_t argb(Rgb c) {
    return 0xFF000000u | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

// The x pixels of column i of n.
void columnSpan(int i, int n, float& x0, float& x1) {
    // A double, so that the division keeps its fraction until the floor. A column's right edge and
    // the next one's left come from the same formula, so they meet exactly: of 7 columns over 1800
    // pixels, the first spans 96 to 353, the second 353 to 610.
    const double w = plotWidth();
    x0 = static_cast<float>(plotLeft + std::floor(i * w / n));
    x1 = static_cast<float>(plotLeft + std::floor((i + 1) * w / n));
}

float timeX(const PhaseTimeline& t, double seconds) {
    return static_cast<float>(plotLeft + t.position(seconds) * plotWidth());
}

void drawCorrelation(TimelineCanvas& c, const PhaseTimeline& t) {
    const int n = t.columns();
    std::vector<TimelinePoint> points;
    // Spans the whole band, foot included: +1 lands at 40, 0 at 110 and -1 at 180.
    auto yOf = [](double r) { return static_cast<float>(bandTop + (1 - r) / 2 * bandHeight); };
    // Ends a run of the curve. A single point draws nothing, so a lone column with sound between
    // silent ones shows only its colour. The points are cleared either way, so that the next run
    // starts afresh.
    auto flush = [&] {
        if (points.size() > 1) c.polyline(curve, 2.0f, points);
        points.clear();
    };
    for (int i = 0; i < n; ++i) {
        float x0, x1;
        columnSpan(i, n, x0, x1);
        const TimelineColumn& column = t.column(i);
        const PhaseMeasures m = measurePhase(column.sums);
        c.fill(m.hasCorrelation ? argb(correlationColour(m.correlation)) : silenceFill, x0, bandTop, x1 - x0,
               bandHeight - lowestHeight);
        // The band's foot: the lowest window of the column, so that a short passage stays red.
        c.fill(column.hasLowest ? argb(correlationColour(column.lowestCorrelation)) : silenceFill, x0,
               bandTop + bandHeight - lowestHeight, x1 - x0, lowestHeight);
        if (m.hasCorrelation)
            points.push_back({(x0 + x1) / 2, yOf(m.correlation)});
        else
            flush(); // silence breaks the curve
    }
    flush();
    const float right = static_cast<float>(plotLeft + plotWidth());
    c.line(0x80FFFFFF, 1.0f, plotLeft, yOf(0), right, yOf(0));
    // A gap, so that the foot reads as a strip of its own where it has the band's colour.
    const float foot = static_cast<float>(bandTop + bandHeight - lowestHeight);
    c.line(background, 5.0f, plotLeft, foot, right, foot);
    c.write("correlation", 8, bandTop + bandHeight / 2.0f, 0, text, false);
    c.write("lowest", 8, foot + lowestHeight / 2.0f, 0, dimText, false);
    c.write("+1", plotLeft - 6.0f, yOf(1) + 6, 2, dimText, false);
    c.write("0", plotLeft - 6.0f, yOf(0), 2, dimText, false);
    c.write("-1", plotLeft - 6.0f, yOf(-1) - 6, 2, dimText, false);
}

// A lane's frame: its background, its name and the scale's ends at the left.
void drawLaneFrame(TimelineCanvas& c, Lane lane, const std::string& name, const std::string& top,
                   const std::string& bottom) {
    const float y = static_cast<float>(laneTop(lane));
    c.fill(laneFill, plotLeft, y, static_cast<float>(plotWidth()), laneHeight);
    c.write(name, 8, y + laneHeight / 2.0f, 0, text, false);
    c.write(top, plotLeft - 6.0f, y + 6, 2, dimText, false);
    c.write(bottom, plotLeft - 6.0f, y + laneHeight - 6, 2, dimText, false);
}

void midLine(TimelineCanvas& c, uint32_t colour, float y) {
    c.line(colour, 1.0f, plotLeft, y, static_cast<float>(plotLeft + plotWidth()), y);
}

// A value of 0..1 down from the lane's top (or up from its bottom) as a bar; past 1, a mark at
// the far edge.
void laneBar(TimelineCanvas& c, Lane lane, float x0, float x1, double from, double to, uint32_t colour) {
    // Works in fractions of the lane's height, with from and to in either order. The bar is
    // clamped to the lane, while the marks test the unclamped values: a width of 2.5 on a scale of
    // 2 gives from = -0.25, so a full bar and a mark at the top.
    const float top = static_cast<float>(laneTop(lane));
    const double a = std::max(0.0, std::min(1.0, std::min(from, to)));
    const double b = std::max(0.0, std::min(1.0, std::max(from, to)));
    const float y0 = static_cast<float>(top + a * laneHeight), y1 = static_cast<float>(top + b * laneHeight);
    if (y1 > y0) c.fill(colour, x0, y0, x1 - x0, y1 - y0);
    if (std::min(from, to) < 0) c.fill(pastMark, x0, top, x1 - x0, pastMarkHeight);
    if (std::max(from, to) > 1)
        c.fill(pastMark, x0, top + laneHeight - pastMarkHeight, x1 - x0, pastMarkHeight);
}

// Frames go first, then the columns, then the lines that must stay visible over the bars. Both
// variable scales are worked out once for the whole timeline, so that bars in different columns
// can be compared.
void drawLanes(TimelineCanvas& c, const PhaseTimeline& t) {
    const double balanceScale = balanceScaleDb(t);
    const double levelFloor = levelFloorDbfs(t);
    const std::string balanceText = std::to_string(static_cast<int>(balanceScale));
    drawLaneFrame(c, lowBandLane, "low band", "+1", "-1");
    drawLaneFrame(c, monoLossLane, "mono loss", "0",
                  "-" + std::to_string(static_cast<int>(monoLossScaleDb)) + " dB");
    drawLaneFrame(c, levelLane, "level dBFS", "0", std::to_string(static_cast<int>(levelFloor)));
    drawLaneFrame(c, widthLane, "width", "2", "0");
    drawLaneFrame(c, balanceLane, "balance", "L " + balanceText + " dB", "R " + balanceText + " dB");
    const int n = t.columns();
    for (int i = 0; i < n; ++i) {
        float x0, x1;
        columnSpan(i, n, x0, x1);
        const TimelineColumn& column = t.column(i);
        const PhaseMeasures m = measurePhase(column.sums);
        double level = 0;
        // Asked apart from m.hasLevels, because a gated column can lack those measures and still
        // have a level to draw.
        const bool hasLevel = columnLevelDbfs(column, level);
        if (!m.hasLevels) { // silence or gated: grey in every lane, the level still drawn
            for (int lane = 0; lane < laneCount; ++lane)
                c.fill(silenceFill, x0, static_cast<float>(laneTop(static_cast<Lane>(lane))), x1 - x0,
                       laneHeight);
        }
        // Runs from the level down to the lane's bottom: -20 dBFS on a floor of -60 starts a third
        // of the way down. It has to follow the grey fill, which would otherwise cover it.
        if (hasLevel)
            laneBar(c, levelLane, x0, x1, level / levelFloor, 1, m.hasLevels ? levelFill : gatedLevelFill);
        if (!m.hasLevels) continue;
        const PhaseMeasures low = measurePhase(column.lowBand);
        // Tested on its own; without a low band correlation the lane keeps its plain background.
        // The bar grows from the middle: +0.6 fills from 0.2 to 0.5 of the height, -0.6 from 0.5
        // to 0.8.
        if (low.hasCorrelation)
            laneBar(c, lowBandLane, x0, x1, (1 - low.correlation) / 2, 0.5,
                    argb(correlationColour(low.correlation)));
        // The loss hangs from the top with its sign flipped: -3 dB fills half the lane, -9 dB all
        // of it, with a mark at the bottom.
        if (column.hasWorstMonoLoss)
            laneBar(c, monoLossLane, x0, x1, 0, -column.worstMonoLossDb / monoLossScaleDb, monoLossFill);
        laneBar(c, widthLane, x0, x1, 1 - m.width / widthScale, 1, widthFill);
        // Positive balance goes up towards the L label, negative down towards R: +3 dB on a scale
        // of 6 fills from 0.25 to 0.5.
        laneBar(c, balanceLane, x0, x1, 0.5 - m.balanceDb / balanceScale / 2, 0.5, balanceFill);
    }
    const float lowTop = static_cast<float>(laneTop(lowBandLane)),
                levelTop = static_cast<float>(laneTop(levelLane));
    midLine(c, 0x80FFFFFF, lowTop + laneHeight / 2.0f);
    midLine(c, grid, static_cast<float>(laneTop(monoLossLane)) + laneHeight / 2.0f);
    midLine(c, grid, static_cast<float>(laneTop(widthLane)) + laneHeight / 2.0f);
    midLine(c, 0xFF707070, static_cast<float>(laneTop(balanceLane)) + laneHeight / 2.0f);
    // The gate, dashed, where it lies on the level's scale; at the floor, on the lane's last row.
    if (!gateOnLevelLane(t.gateDbfs(), levelFloor)) return;
    // A gate exactly at the floor works out at top + 52, one row outside the lane; the min brings
    // it back to top + 51.
    const float gateY = std::min(static_cast<float>(levelTop + t.gateDbfs() / levelFloor * laneHeight),
                                 levelTop + laneHeight - 1);
    for (float x = plotLeft; x < plotLeft + plotWidth(); x += 12)
        c.line(gateLine, 1.0f, x, gateY, std::min(x + 6, static_cast<float>(plotLeft + plotWidth())), gateY);
}

void drawPassages(TimelineCanvas& c, const PhaseTimeline& t, const std::vector<PhasePassage>& passages) {
    for (const PhasePassage& p : passages) {
        const float x0 = timeX(t, p.startSeconds);
        const float w = std::max(3.0f, timeX(t, p.endSeconds) - x0); // a short one in a long file still shows
        c.fill(passageMark, x0, passageMarkTop, w, passageMarkHeight);
        c.fill(passageShade, x0, bandTop, w, lanesBottom - bandTop);
    }
}

void drawTimeAxis(TimelineCanvas& c, const PhaseTimeline& t) {
    const TimeAxis axis = timeAxis(t.totalSeconds(), 16);
    const float bottom = lanesBottom;
    // Each tick is k * step rather than a running sum, so rounding errors do not pile up. The 1e-9
    // keeps a tick at the very end that rounding puts a hair past it. The step must be above zero
    // for the loop to end.
    for (int k = 0;; ++k) {
        const double s = k * axis.step;
        if (s > t.totalSeconds() + 1e-9) break;
        const float x = timeX(t, s);
        c.line(0x30FFFFFF, 1.0f, x, bandTop, x, bottom);
        c.line(dimText, 1.0f, x, bottom, x, bottom + 6);
        // The first and a last one at the very end stay inside the picture.
        const int align = k == 0 ? 0 : x > timelinePlotRight - 30 ? 2 : 1;
        c.write(timeTickText(s, axis.notation), x, axisTop + 12.0f, align, dimText, false);
    }
    c.write(timeAxisTitle(axis.notation), plotLeft + plotWidth() / 2.0f, axisTop + 34.0f, 1, dimText, false);
}

void drawLegend(TimelineCanvas& c, const PhaseTimeline& t, const PhaseReportSettings& settings) {
    // The colour scale at the right of the first row.
    const float w = 240, h = 10, x = static_cast<float>(timelinePlotRight) - w, y = legendTop;
    // One strip per pixel; dividing by w - 1 makes the first exactly +1 and the last, i = 239,
    // exactly -1.
    for (int i = 0; i < static_cast<int>(w); ++i)
        c.fill(argb(correlationColour(1 - 2.0 * i / (w - 1))), x + i, y, 1, h);
    c.write("+1", x - 6, y + h / 2, 2, dimText, false);
    c.write("-1", x + w + 4, y + h / 2, 0, dimText, false);
    c.fill(passageMark, plotLeft, y + 2, 24, passageMarkHeight);
    c.write("passage: correlation below " + fixedText(settings.threshold, 2) + " for " +
                secondsText(settings.minSeconds) + " s or more",
            plotLeft + 30.0f, y + h / 2, 0, dimText, false);
    c.fill(silenceFill, plotLeft + 420.0f, y, 24, h);
    // The same test and floor as in drawLanes, so that the text speaks of a dashed line just when
    // one is drawn.
    const bool gateShown = gateOnLevelLane(t.gateDbfs(), levelFloorDbfs(t));
    c.write("silence, or below the gate (" + fixedText(t.gateDbfs(), 0) + " dBFS RMS, " +
                (gateShown ? "dashed on the level lane)" : "below the level lane's floor)"),
            plotLeft + 450.0f, y + h / 2, 0, dimText, false);
    c.fill(pastMark, plotLeft + 900.0f, y + 4, 24, pastMarkHeight);
    c.write("past the lane's scale", plotLeft + 930.0f, y + h / 2, 0, dimText, false);
    const std::string share = fixedText(laneScaleShare * 100, 0) + "%";
    c.write("band: each column's windows pooled; its foot (lowest): the column's lowest window;  low band: "
            "below 200 Hz, pooled;  mono loss: the column's worst window;  level: every window, gated ones "
            "too;  level and balance: the scale that holds " +
                share + " of the columns with sound",
            plotLeft, y + 26, 0, dimText, false);
}

} // namespace

void drawTimeline(TimelineCanvas& c, const PhaseTimeline& timeline, const PhaseReport& report,
                  const std::string& title) {
    c.fill(background, 0, 0, timelineWidth, timelineHeight);
    drawCorrelation(c, timeline);
    drawLanes(c, timeline);
    // Has to follow the band and lanes, whose opaque fills would hide the translucent shade.
    drawPassages(c, timeline, report.passages());
    drawTimeAxis(c, timeline);
    drawLegend(c, timeline, report.settings());
    c.write(title, plotLeft, titleTop + 8.0f, 0, text, true);
}
