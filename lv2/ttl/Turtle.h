#pragma once
// The bundle's Turtle, written from the setting records and the port layout of ScopeLv2.h, so
// that the ports can never say other than the code: a native generator runs at build time.

#include <string>

// A number as Turtle reads it back to the same double: whole numbers as integers, others in the
// fewest digits that round-trip ("0.6", not "0.59999999999999998").
std::string turtleNumber(double v);

// A string literal with quotes and backslashes escaped.
std::string turtleString(const std::string& text);

// manifest.ttl: the plug-in, and the UI when withUi.
std::string manifestTurtle(bool withUi);

// lumivector.ttl: the plug-in, its features, its ports.
std::string pluginTurtle();

// lumivector_ui.ttl: the UI, its features and the ports it is told of.
std::string uiTurtle();
