/*
 * Formats numbers and strings for the Turtle writers, so that a reader gets back the same value.
 */
#include "lv2/ttl/Turtle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string turtleNumber(double v) {
    char text[40];
    if (std::floor(v) == v && std::fabs(v) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", v);
        return text;
    }
    // Seventeen significant digits restore any finite double, so the loop needs no further
    // fallback; 0.6 already stops at one digit.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    std::string s = text;
    // A decimal needs its point, or Turtle reads an integer.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string turtleString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
