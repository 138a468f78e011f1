#pragma once

enum NumberFormat { Fixed = 0, Engineering = 2 };

// Window thread. Writes value into text (the caller's 256 bytes, always terminated) with decimals
// digits after the point: Fixed as plain "%.Nf", Engineering as a mantissa and an SI prefix letter
// ("1.50k", "2.20u"). Any other format is written as Fixed; decimals are clamped to 0..99; a value
// that is not finite is written as Fixed. Returns the length of the text, at most 255.
int formatNumber(int format, int decimals, char* text, double value);
