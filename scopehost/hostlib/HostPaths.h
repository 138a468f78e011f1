// Folders and file names as the host shows and makes them. Names are UTF-8 throughout the
// host and go to Windows through the wide functions, so any name the file system allows works.
#pragma once

#include <string>

// Creates `folder` and any missing parents; true if it exists afterwards.
bool makeFolders(const std::string& folder, std::string& error);

// The absolute form of a path, for telling the user where a file is: under Wine its Unix name.
std::string fullPath(const std::string& path);

// `file` in the folder of the running program (the host, a test executable).
std::string besideProgram(const std::string& file);

// UTF-8 text as the wide text Windows takes, and back.
std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);
