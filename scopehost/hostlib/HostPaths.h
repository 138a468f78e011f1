// Folders and file names as the host shows and makes them. Names are UTF-8 throughout the
// host and go to Windows through the wide functions, so any name the file system allows works.
//
// Under Wine a name the user typed means what it means in the Unix shell he typed it in: "/"
// alone separates folders, and "aux", "con.wav", "what?.wav", "take." or a name with a newline
// are plain names (a backslash only where Wine gives the part a short name without one). Only a name that
// starts with a drive ("C:\...") or "\\" is a Windows one. On Windows every name is a Windows one.
#pragma once

#include <string>

// Creates `folder` and any missing parents; true if it exists afterwards. False with a reason
// that names the folder as typed and says the system's reason.
bool makeFolders(const std::string& folder, std::string& error);

// The absolute form of a path, for telling the user where a file is: under Wine its Unix name,
// as shownName shows it.
std::string fullPath(const std::string& path);

// A name as the host prints it: a newline, carriage return or tab as \n, \r or \t, other control
// characters as \xNN, so that every message stays one line.
std::string shownName(const std::string& name);

// Why no file or folder can have this name, "" where it can: a part longer than a name holds,
// or a path longer than a path holds.
std::string nameProblem(const std::string& path);
// The reason an operation on `path` failed: nameProblem's, a backslash Wine cannot pass, else
// the system's for `code`.
std::string pathFailure(const std::string& path, unsigned long code);

// `file` in the folder of the running program (the host, a test executable).
std::string besideProgram(const std::string& file);

// `file` inside `folder`, with the separator the folder's kind of name uses.
std::string joinPath(const std::string& folder, const std::string& file);

// The name to give the wide Win32 functions for a path as the user typed it: under Wine a Unix
// name goes by Wine's own form of one, "\\?\unix\" and its absolute parts, which takes every
// character a Unix name holds but "\" (a part with one goes by its short name).
std::wstring systemPath(const std::string& path);

// The system's message for an error code, with the code: "Access denied (5)".
std::string systemReason(unsigned long code);

// UTF-8 text as the wide text Windows takes, and back.
std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);
