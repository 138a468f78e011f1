// Folders and file names as the host shows and makes them.
#pragma once

#include <string>

// Creates `folder` and any missing parents; true if it exists afterwards.
bool makeFolders(const std::string& folder, std::string& error);

// The absolute form of a path, for telling the user where a file is: under Wine its Unix name.
std::string fullPath(const std::string& path);

// A path or text in the system code page as the wide text that GDI+ and Wine take.
std::wstring widen(const std::string& text);
