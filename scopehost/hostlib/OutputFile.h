// Files the host writes, whole or not at all: the bytes go to a temporary name beside the file
// (the same folder, so that the rename cannot cross disks), which takes the file's own name only
// once complete. Errors name the file as the user gave it and say the system's reason. One thread.
#pragma once

#include <string>

// The temporary name of `path` for this process.
std::string partPathOf(const std::string& path);

// Renames a complete part file into `path`, replacing what is there.
bool commitPart(const std::string& part, const std::string& path, std::string& error);
// Removes a file if it is there (a part left by a failed write, a file of an older set).
void removeFile(const std::string& path);
bool fileIsThere(const std::string& path);

// A file written in pieces under its part name; removed unless committed.
class PartFile {
  public:
    PartFile() = default;
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool open(const std::string& path, std::string& error);
    bool write(const std::string& text, std::string& error);
    // Closes it; the part stays for commit. False (and the part removed) on a write error.
    bool finish(std::string& error);
    // finish, then the rename into the file's name.
    bool commit(std::string& error);
    const std::string& part() const { return part_; }
    const std::string& path() const { return path_; }
    // From here on the part is someone else's to commit or remove.
    void release() { part_.clear(); }

  private:
    bool fail(unsigned long code, std::string& error);
    void* handle_ = nullptr;
    std::string path_, part_;
};

// `text` as the whole of `path`.
bool writeWholeFile(const std::string& path, const std::string& text, std::string& error);
