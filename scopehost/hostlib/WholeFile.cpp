// What a file written whole is on every platform, over its part file: the part closed, then
// renamed into the file's name. Platform-free; the part file itself is each platform's.
#include "scopehost/hostlib/OutputFile.h"

bool PartFile::commit(std::string& error) {
    if (!finish(error)) return false;
    const std::string part = part_;
    part_.clear();
    return commitPart(part, path_, error);
}

bool writeWholeFile(const std::string& path, const std::string& text, std::string& error) {
    PartFile file;
    return file.open(path, error) && file.write(text, error) && file.commit(error);
}
