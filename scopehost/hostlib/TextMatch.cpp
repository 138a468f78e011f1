/*
 * Trims and compares text byte by byte; each char is cast to unsigned char because isspace and
 * tolower are undefined for other negative values.
 */
#include "scopehost/hostlib/TextMatch.h"

#include <cctype>

std::string trimmed(const std::string& s) {
    size_t a = 0, e = s.size();
    while (a < e && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    // e stops at a, so all-blank text gives an empty string.
    while (e > a && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(a, e - a);
}

bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
