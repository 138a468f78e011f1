// What the report's stages ask of the file system beyond writing whole files
// (scopehost/hostlib/OutputFile.h): each platform implements these. Paths are UTF-8, as typed.
#pragma once

#include <string>
#include <vector>

// The whole file, or false (no such file, a folder, a read error) with a reason naming it.
bool readFileText(const std::string& path, std::string& text, std::string& error);
bool isFolder(const std::string& path);
// The names of the plain files in `folder` (not its subfolders), sorted byte by byte.
bool listFolderFiles(const std::string& folder, std::vector<std::string>& names, std::string& error);
