// Text for the user. The host keeps its text in UTF-8; a console gets it as wide text, a pipe
// or a file in the console's code page, or as UTF-8 where there is none (under Wine the bytes go
// to the Unix terminal as they are). Any thread; each call writes whole lines at once.
#pragma once

#include <cstdio>

void printText(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
