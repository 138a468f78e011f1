// A chart's picture is named after its chart: "Lissajous Left/Right" is lissajous-left-right.png,
// with a prefix P P-lissajous-left-right.png; the same in the scope host, lumivector-chart and the
// report program. Platform-free.
#pragma once

#include <string>

std::string chartFileName(const std::string& chartName);
std::string pictureFileName(const std::string& prefix, const std::string& chartName);
