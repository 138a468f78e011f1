/*
 * Turns a chart name into a lower-case file name, joining its runs of letters and digits with
 * single hyphens.
 */
#include "scopehost/hostlib/PictureNames.h"

#include <cctype>

std::string chartFileName(const std::string& chartName) {
    std::string name;
    bool gap = false;
    for (unsigned char c : chartName) {
        if (std::isalnum(c)) {
            // The hyphen waits for the next letter or digit, so none leads or trails.
            if (gap && !name.empty()) name += '-';
            name += static_cast<char>(std::tolower(c));
            gap = false;
        } else {
            gap = true;
        }
    }
    return (name.empty() ? "chart" : name) + ".png";
}

std::string pictureFileName(const std::string& prefix, const std::string& chartName) {
    return prefix.empty() ? chartFileName(chartName) : prefix + "-" + chartFileName(chartName);
}
