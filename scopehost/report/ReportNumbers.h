// The one way the report writes a number with fixed decimals and a time as a clock: its text,
// its CSV rows, its JSON, its timeline and its summaries all go through these. Platform-free.
#pragma once

#include <string>

// `v` with `decimals` places, rounded as printf rounds; never "-0.00"; non-finite as printf has it.
void appendFixed(std::string& out, double v, int decimals);
std::string fixedText(double v, int decimals);
// The same with a "+" before a value above zero: "+0.42", "-1.00", "0.00".
std::string signedFixedText(double v, int decimals);
// The value that fixedText shows, as a double: a JSON number with exactly those decimals.
double fixedValue(double v, int decimals);

// "1:05.3", "1:02:05.3": minutes and seconds (hours when there are any, or always with
// `withHours`), `decimals` places.
std::string clockText(double seconds, int decimals, bool withHours = false);
