/*
 * Maps a chart to pointers into the display-side buffers, valid only until the next reallocation,
 * and to the stage that must have run to fill them.
 */
#include "effect/dsp/ChartPicture.h"

ChartPicture chartPicture(const SignalPath& s, ChartType chart) {
    switch (chart) {
    case LissajousLR:
        return {s.rightBuffer, s.leftBuffer, s.bufferLength};
    case LissajousMS:
        return {s.sideBuffer, s.midBuffer, s.bufferLength};
    case PolarLinear:
    case PolarCircular:
        return {s.angleBuffer, s.radiusBuffer, s.bufferLength};
    }
    // A value outside the cases gets null pointers and count 0.
    return {};
}

PictureStage pictureStageFor(ChartType chart) {
    switch (chart) {
    case LissajousLR:
        return lissajousStage;
    case LissajousMS:
        return midSideStage;
    default:
        return polarStage;
    }
}
