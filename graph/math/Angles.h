#pragma once
// Our own π: strict C++ has no M_PI, and a build should not need compiler extensions for it.

constexpr double pi = 3.14159265358979323846;
constexpr double degreesToRadians = pi / 180.0;
