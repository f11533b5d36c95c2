// Saving a whole file so that nothing is lost: at every moment the file, or a
// whole copy beside it, holds either the old or the new bytes.
#pragma once
#include <string>
#include <vector>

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
// goes once the new bytes are on disk. The copy is named only once it is
// whole, and a copy left by a save that did not end is never removed here
// (FindBackupCopies lists them). A symbolic link is saved through, also to a
// file it names that does not exist yet.
class FileSaver {
public:
    FileSaver() = default;
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;
    ~FileSaver();

    // Locks an existing target against other writers and checks that it may be
    // replaced: a regular file that is not read-only, not locked by another
    // program (flock, fcntl or lockf record locks, open-file-description locks).
    // With mustBeNew, an existing target is refused (EEXIST, NameTaken).
    bool Open(const std::string& path, std::string* error = nullptr, bool mustBeNew = false);
    // Writes data and puts it in place; on failure the old file stays as it was.
    // A target that did not exist at Open is created, never replaced: when a
    // file appeared there since, Write fails (EEXIST, NameTaken).
    bool Write(const std::string& data, std::string* error = nullptr);

    // Whether the last Open or Write failed because a file has the name that was to be new.
    bool NameTaken() const { return nameTaken; }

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
    bool exists = false, keepOwner = false, inPlace = false, nameTaken = false;
};

// Open and Write in one call.
bool SaveFileAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);

// Like SaveFileAtomic, but fails (EEXIST) instead of replacing a file that exists.
bool SaveFileNew(const std::string& path, const std::string& data, std::string* error = nullptr);

// Whole copies of the old bytes of path that saves which did not end left
// behind (beside the file, or in the temporary folder when its folder takes no
// new file), sorted. A copy a running save holds is not listed.
std::vector<std::string> FindBackupCopies(const std::string& path);

// Test hook: when set, writing fails with this error after `failAfter` bytes of the new data.
void SetWriteFaultForTesting(long failAfter, int errnoValue);
void ClearWriteFaultForTesting();

}  // namespace base
