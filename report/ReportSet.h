// A report's folder holds one set: the files its JSON names. The previous set is read from that
// JSON, parsed whole whatever its size, and only names within the folder count. Platform-free.
#pragma once

#include <string>
#include <vector>

extern const char* const reportJsonName;

// The names in `jsonText`'s "files" that lie in the folder (no separators, not "." or ".."); none
// for text that is not a report's JSON.
std::vector<std::string> earlierSetNames(const std::string& jsonText);
// Whether `name` is a file a report set is made of: its own three and the charts of any moment.
bool ofAReportSet(const std::string& name);
