/*
 * Bounded string copy that tests the limit before it reads src, so src needs no terminator within
 * maxChars.
 */
#include "graph/math/TextCut.h"

int copyCut(char* dst, const char* src, int maxChars) {
    if (!dst) return 0;
    int n = 0;
    if (src) {
        while (n < maxChars && src[n] != '\0') {
            dst[n] = src[n];
            ++n;
        }
    }
    dst[n] = '\0';
    return n;
}
