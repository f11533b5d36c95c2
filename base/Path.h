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
std::string UnixPath(const std::string& path);  // every '\\' turned into '/'
std::string AppendFileName(const std::string& dir, const std::string& name);

// The executable's own file, also where its path is longer than the kernel's
// links in /proc show; "" when it cannot be found.
std::string GetExeFilePath();
// The path the program was started by (maybe a link, maybe relative).
std::string GetStartedAsPath();
std::string GetExeDirFile(const std::string& name);  // executable's folder + name
std::string GetHomeDirectory();                      // $HOME, or "" when unset

// What the symbolic link path holds, of any length. Returns 0 or an errno value.
int ReadLink(const std::string& path, std::string& target);

bool FileExists(const std::string& path);  // a regular file
bool DirectoryExists(const std::string& path);

// Whole-file read. LoadFile gives "" for anything that cannot be read.
std::string LoadFile(const std::string& path);

// Files larger than this are never read whole: a language file or list of that
// size would hold millions of entries, and refusing it before any reservation
// keeps a huge or sparse file from costing memory the grid's unsaved edits need.
constexpr unsigned long long kMaxWholeFileBytes = 1ull << 30;
// The most a whole-file read takes now: kMaxWholeFileBytes, and no more than a
// third of the memory available (opening a file holds its text, its entries and
// the grid's copy at once). On Linux a reservation beyond that does not fail but
// lets the kernel end the process later; a failed allocation below it is caught.
unsigned long long MaxWholeFileBytes();

enum class ReadStatus { Ok, Missing, Unreadable };
// Whole-file read that tells a missing file from one that exists but cannot be
// read (no permission, a folder, a FIFO, an I/O error, larger than maxBytes, not
// enough memory). Never blocks on a FIFO. For Unreadable, reason (when given)
// gets a short description without the path, e.g. "Permission denied".
ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::string* reason = nullptr,
                         unsigned long long maxBytes = MaxWholeFileBytes());

}  // namespace base
