#pragma once
// Where the UI's pictures come from: the plug-in's own signal path through instance access, or
// a signal path of the UI's own fed from the atom port's block messages. Either way the latest
// whole picture is worked on the display side for the chart shown and drawn at once, while its
// buffers stay put. UI thread.

#include "effect/settings/ChartType.h"
#include "lv2/ui/ChartView.h"

class PictureSource {
  public:
    virtual ~PictureSource() = default;
    // Takes the latest whole picture (when one completed since) and draws it for chart into
    // view; only when `always` or the picture is a new one. True when the view was drawn.
    virtual bool draw(ChartType chart, ChartView& view, bool always) = 0;
    // The settings as the host's control ports have them; a source that collects on its own
    // follows them, one that reads the plug-in's pictures has them from the plug-in already.
    virtual void follow(int sampleCount, bool normalize, double smoothing) = 0;
};
