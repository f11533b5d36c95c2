// Saving a whole file so that nothing is lost: at every moment the file, or a
// whole copy beside it, holds either the old or the new bytes.
#pragma once
#include <string>

namespace base {

// One save in two steps, so that a caller can tell a file it may not write
// (Open) from a write that failed (Write). Messages are the reason only,
// without the path. An unfinished save is abandoned by the destructor.
//
// A save normally writes a new file beside the target (unnamed where the file
// system allows it, so a killed process leaves nothing) and renames it over the
// target, keeping the target's mode, owner and group. When a rename would lose
// something (the file has several hard links, its owner or group cannot be
// kept, or its folder takes no new file) the new bytes are written into the
// file itself, after a whole copy of the old bytes is synced to disk beside it
// (or, in a folder that takes no new file, in the temporary folder); the copy
// goes once the new bytes are on disk. A symbolic link is saved through.
class FileSaver {
public:
    FileSaver() = default;
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;
    ~FileSaver();

    // Locks an existing target against other writers and checks that it may be
    // replaced: a regular file that is not read-only, not locked by another writer.
    bool Open(const std::string& path, std::string* error = nullptr);
    // Writes data and puts it in place; on failure the old file stays as it was.
    bool Write(const std::string& data, std::string* error = nullptr);

    // Whether the save writes into the file itself (known after Open).
    bool InPlace() const { return inPlace; }

private:
    bool Replace(const std::string& data, std::string* error);
    bool WriteInPlace(const std::string& data, std::string* error);
    void Close();

    std::string target;    // the file written: the path, or where its link points
    int targetFd = -1;     // the existing target, locked; -1 for a new file
    int tempFd = -1;       // the new file beside the target
    std::string tempPath;  // its name; empty while it has none (O_TMPFILE)
    unsigned mode = 0644, uid = 0, gid = 0;
    bool exists = false, keepOwner = false, inPlace = false;
};

// Open and Write in one call.
bool SaveFileAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);

// Like SaveFileAtomic, but fails (EEXIST) instead of replacing a file that exists.
bool SaveFileNew(const std::string& path, const std::string& data, std::string* error = nullptr);

// Test hook: when set, writing fails with this error after `failAfter` bytes of the new data.
void SetWriteFaultForTesting(long failAfter, int errnoValue);
void ClearWriteFaultForTesting();

}  // namespace base
