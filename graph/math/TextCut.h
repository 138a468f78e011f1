#pragma once

// Copies at most maxChars characters of src into dst (which holds maxChars + 1) and always
// terminates it; a null src gives "". Returns the length written.
int copyCut(char* dst, const char* src, int maxChars);
