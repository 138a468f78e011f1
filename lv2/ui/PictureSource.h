#pragma once
// Where the UI's pictures come from: the plug-in's own signal path through instance access, or
// a signal path of the UI's own fed from the atom port. Either way the UI thread works the
// latest whole picture on the display side and the chart reads its buffers. UI thread.

#include "effect/dsp/SignalPath.h"

class PictureSource {
  public:
    virtual ~PictureSource() = default;
    // Takes the latest whole picture (when one completed since) and works it up to stage; null
    // while there are no buffers.
    virtual const SignalPath* show(PictureStage stage) = 0;
    // The settings as the host's control ports have them; a source that collects on its own
    // follows them, one that reads the plug-in's pictures has them from the plug-in already.
    virtual void follow(int sampleCount, bool normalize, double smoothing) = 0;
};
