#pragma once
// Rules for the four settings as they come from the host and from the settings panel.
// Plain functions of their arguments: any thread.

#include "abi/SettingRecords.h"

// Sample counts the effect accepts: 1..maxSampleCount, the "Samples" record's range. Below 1 a
// picture never completes, and counts past the largest entry of the sample count table are refused.
const int maxSampleCount = static_cast<int>(samplesSetting.upper);
bool acceptSampleCount(int n);

// ChartType values 0..3; anything else would leave no graph to show.
bool acceptChartType(int t);

// Any smoothing but NaN, which no clamp can make meaningful; infinities clamp.
bool acceptSmoothing(double v);

// To the "Smooth" record's range, 0..1; below 0 (and -0) gives +0, so the text never reads "-0.000".
double clampSmoothing(double v);

// Characters of the edit box text that are read.
const int smoothingTextLimit = 19;

// The edit box text as a number: at most smoothingTextLimit characters, a decimal with an
// optional sign and exponent, spaces around it allowed, and a comma read as the decimal point
// (whatever the process's locale). False, leaving value alone, for anything else: an empty
// box, a word, trailing letters, "inf" or "nan", or a value beyond the double range.
bool parseSmoothingText(const char* text, double& value);

// Writes smoothing as "%.3f" with a decimal point, whatever the locale, into text (size bytes,
// NUL included; cut to fit).
// Returns the characters written, not counting the NUL.
int formatSmoothing(char* text, int size, double smoothing);

// One wheel notch from the value shown: +0.01 for a positive parameter, -0.01 for a
// negative one, whatever the notch size.
double wheelSmoothing(double shown, int wheelParam);

// stepParameter: only index 2 with p 1 and q 2 is answered; anything else returns false and
// changes nothing. value := smoothing + 0.05 or - 0.05 by the sign of value (0 stays), then
// a smoothing of magnitude below 1e-8 becomes exactly 0. The step itself is not applied.
bool stepSmoothing(int index, int p, int q, double& value, double& smoothing);
