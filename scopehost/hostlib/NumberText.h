// Numbers as the host reads them from its command line and from "NAME=VALUE" settings: the
// one place that decides what counts as a number. Any thread.
#pragma once

#include <cstdint>
#include <string>

// A whole decimal number (an optional sign, then digits, nothing else) within
// [lowest, highest]; false for anything else, also when it would overflow.
bool parseWholeNumber(const std::string& text, int64_t lowest, int64_t highest, int64_t& value);
bool parseWholeNumber(const std::string& text, int32_t lowest, int32_t highest, int32_t& value);

// A finite decimal number: an optional sign, digits with an optional point, an optional
// exponent ("-0.5", "2.", "1e3"), nothing else; no hexadecimal, no "inf" or "nan".
bool parseFiniteNumber(const std::string& text, double& value);
