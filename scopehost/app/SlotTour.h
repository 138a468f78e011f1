// Calls each slot of a loaded effect once, as a host would, and prints the answers.
#pragma once

#include <cstdio>

void runSlotTour(void* effect, std::FILE* out);
