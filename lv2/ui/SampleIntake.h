#pragma once
// Pictures for a UI that runs apart from the plug-in: the samples the plug-in sends over its
// atom port go through a signal path of the UI's own, the module's collection and display maths
// unchanged, so a picture here is the picture the plug-in would have shown. UI thread only:
// the UI thread is this signal path's audio side and display side both.

#include "effect/dsp/SignalPath.h"
#include "lv2/ui/PictureSource.h"

class SampleIntake : public PictureSource {
  public:
    SampleIntake();
    ~SampleIntake() override;
    SampleIntake(const SampleIntake&) = delete;
    SampleIntake& operator=(const SampleIntake&) = delete;

    // Samples at full scale 1, n per channel, as they arrive.
    void add(const float* left, const float* right, int n);
    // The same from n frames interleaved: left 0, right 0, left 1, ...
    void addInterleaved(const float* frames, int n);

    // The settings of the pictures that complete from now on. A new count starts afresh.
    void setSampleCount(int n);
    void setNormalize(bool on);
    void setSmoothing(double s);

    SignalPath& path() { return signal; }

    bool draw(ChartType chart, ChartView& view, bool always) override;
    void follow(int sampleCount, bool normalize, double smoothing) override;

  private:
    template <class Sample> void collect(int n, Sample sample);

    static constexpr int chunkFrames = 256;
    SignalPath signal;
    double chunkLeft[chunkFrames];
    double chunkRight[chunkFrames];
};
