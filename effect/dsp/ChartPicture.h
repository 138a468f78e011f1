#pragma once
// Which of the shown picture's buffers each chart draws, and how far the display works a picture
// for it: read by every front end that shows the signal path's pictures. Display side.

#include "effect/dsp/SignalPath.h"
#include "effect/settings/ChartType.h"

struct ChartPicture {
    const double* x = nullptr;
    const double* y = nullptr;
    int count = 0;
};

// Lissajous Left/Right (right, left), Mid/Side (side, mid), the polar charts (angle, radius).
ChartPicture chartPicture(const SignalPath& s, ChartType chart);

// The polar charts need every stage, Mid/Side the mid/side one, Left/Right only the first.
PictureStage pictureStageFor(ChartType chart);
