#pragma once

#include <string>

// How the host reads names and values typed on its command line.

// s without leading and trailing white space.
std::string trimmed(const std::string& s);

// Equal texts in any letter case (ASCII).
bool sameText(const std::string& a, const std::string& b);
