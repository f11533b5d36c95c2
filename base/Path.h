// File names, paths and whole-file reads (saving: base/SaveFile.h).
#pragma once
#include <string>

namespace base {

std::string GetFileName(const std::string& path);       // last component
std::string GetFileDirectory(const std::string& path);  // everything up to and including the last '/'
std::string GetFileExt(const std::string& path);        // ".tr", or "" when the name has no dot
// Replaces the last extension of the file name by ext (which starts with '.' or is
// empty), or appends ext when the name has none. Backslashes become slashes.
std::string ForceExt(const std::string& path, const std::string& ext);
std::string UnixPath(const std::string& path);           // every '\\' turned into '/'
std::string AppendFileName(const std::string& dir, const std::string& name);

std::string GetExeFilePath();                            // target of /proc/self/exe
std::string GetExeDirFile(const std::string& name);      // executable's folder + name
std::string GetHomeDirectory();                          // $HOME, or "" when unset

bool FileExists(const std::string& path);                // a regular file
bool DirectoryExists(const std::string& path);

// Whole-file read. LoadFile gives "" for anything that cannot be read.
std::string LoadFile(const std::string& path);

enum class ReadStatus { Ok, Missing, Unreadable };
// Whole-file read that tells a missing file from one that exists but cannot be
// read (no permission, a folder, a FIFO, an I/O error). Never blocks on a FIFO.
ReadStatus ReadWholeFile(const std::string& path, std::string& out);

}  // namespace base
