// Text for the user. The host keeps its text in UTF-8; a console gets it as wide text, a pipe
// or a file in the console's code page, or as UTF-8 where there is none (under Wine the bytes go
// to the Unix terminal as they are). Any thread; each call writes whole lines at once.
#pragma once

#include <cstdio>

void printText(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Once, at the start of main: under Wine, where standard output and error are Unix pipes, files
// or terminals rather than consoles, they get their lines as the Unix side expects them: ended by
// a bare LF and written as they are printed, so that a reader sees each line at once. Elsewhere
// (a console, or a pipe on Windows) they are left as they are.
void prepareStandardOutput();

// Whether standard error is a terminal or a console, where a progress line redrawn in place
// (CR) shows as one line; a pipe or a file keeps every redraw, so it gets none.
bool standardErrorIsTerminal();
