#include "base/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Path.h"

namespace base {

namespace {

struct WriteFault {
    bool active = false;
    long failAfter = 0;
    int errnoValue = 0;
};
WriteFault writeFault;

// Our own names beside a file NAME: ".NAME.saving-XXXXXX" for a file still
// being written (the new bytes, or a copy of the old ones not yet whole), and
// ".NAME.backup-XXXXXX" for a whole, synced copy of the old bytes while a file
// is rewritten in place. Only the first kind is ever removed as stale: a
// backup left by a killed save may be the only whole copy of the old bytes.
const char TempMark[] = ".saving-";
const char BackupMark[] = ".backup-";
const size_t RandomLength = 6;

void SetError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

std::string Reason(int err) { return std::strerror(err); }

std::string Folder(const std::string& path) {
    std::string folder = GetFileDirectory(path);
    return folder.empty() ? "./" : folder;
}

// Writes size bytes at offset, honouring the test fault when asked to. Returns 0 or an errno value.
int WriteAt(int fd, const char* data, size_t size, off_t offset, bool faultApplies) {
    size_t limit = size;
    bool fault = faultApplies && writeFault.active;
    if (fault && writeFault.failAfter >= 0 && static_cast<size_t>(writeFault.failAfter) < limit)
        limit = static_cast<size_t>(writeFault.failAfter);
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::pwrite(fd, data + done, limit - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return fault ? writeFault.errnoValue : 0;
}

int WriteNewBytes(int fd, const std::string& data) { return WriteAt(fd, data.data(), data.size(), 0, true); }

// Copies the first size bytes of one file into another. Returns 0 or an errno value.
int CopyBytes(int from, int to, off_t size) {
    std::vector<char> buffer(1 << 20);
    off_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(from, buffer.data(), buffer.size(), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;  // the file became shorter while we copied it
        if (int err = WriteAt(to, buffer.data(), static_cast<size_t>(n), done, false))
            return err;
        done += n;
    }
    return 0;
}

int SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err == EINVAL ? 0 : err;  // some file systems cannot sync a folder
}

std::string RandomText() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::string text;
    for (size_t i = 0; i < RandomLength; i++)
        text += letters[random() % (sizeof letters - 1)];
    return text;
}

bool IsRandomText(const std::string& text) {
    if (text.size() != RandomLength)
        return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Whether entry is one of our names with this mark, for the file name (any file when name is empty).
bool IsOwnName(const std::string& entry, const char* mark, const std::string& name) {
    const size_t markLength = std::strlen(mark);
    if (entry.size() < 2 + markLength + RandomLength || entry[0] != '.')
        return false;
    const size_t at = entry.size() - RandomLength - markLength;
    if (entry.compare(at, markLength, mark) != 0 || !IsRandomText(entry.substr(at + markLength)))
        return false;
    return name.empty() || entry.compare(1, at - 1, name) == 0;
}

// Calls found(path) for each regular file in folder named ours with this mark
// (for the file name; any when name is empty) on which the flock operation
// lockOp succeeds at once, that is, that no running save holds.
void ForEachUnheldOwnFile(const std::string& folder, const char* mark, const std::string& name, int lockOp,
                          const std::function<void(const std::string&)>& found) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        if (!IsOwnName(entry->d_name, mark, name))
            continue;
        std::string path = folder + entry->d_name;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, lockOp | LOCK_NB) == 0)
            found(path);
        ::close(fd);
    }
    ::closedir(dir);
}

// Removes our unfinished files in folder that no save is using any more: a
// save holds a lock on its file until it ends, also when it is killed.
void RemoveStale(const std::string& folder) {
    ForEachUnheldOwnFile(folder, TempMark, "", LOCK_EX, [](const std::string& path) { ::unlink(path.c_str()); });
}

// One of our names in folder: ".NAME<mark><random>".
std::string OwnName(const std::string& folder, const std::string& name, const char* mark, const std::string& random) {
    return folder + "." + name + mark + random;
}

// A new file of ours, locked, named ".NAME<mark>XXXXXX" in folder. Returns its descriptor or -1.
int CreateNamed(const std::string& folder, const std::string& name, const char* mark, std::string& path) {
    std::string templ = OwnName(folder, name, mark, std::string(RandomLength, 'X'));
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    ::flock(fd, LOCK_EX | LOCK_NB);
    path = buf.data();
    return fd;
}

// Linking an unnamed file goes through its /proc entry, which needs no privilege.
std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A new file in folder: unnamed where the file system allows it (path stays
// empty), else one of our unfinished names. Returns 0 or an errno value.
int CreateTemp(const std::string& folder, const std::string& name, int& fd, std::string& path) {
    path.clear();
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);  // keeps it ours once it has a name
            return 0;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    fd = CreateNamed(folder, name, TempMark, path);
    return fd >= 0 ? 0 : errno;
}

// Writes the new bytes into a new file, gives it its mode and syncs it. Returns 0 or an errno value.
int FillNewFile(int fd, const std::string& data, unsigned mode) {
    int err = WriteNewBytes(fd, data);
    if (err == 0 && ::fchmod(fd, mode) != 0)
        err = errno;
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    return err;
}

// Gives a new file (unnamed, or named tempPath) the name path, failing with
// EEXIST instead of replacing anything there. tempPath is empty once it is path.
int PlaceNew(int fd, std::string& tempPath, const std::string& path) {
    if (tempPath.empty())
        return ::linkat(AT_FDCWD, ProcFdPath(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        tempPath.clear();
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without RENAME_NOREPLACE: link() fails on an existing name too.
    if (::link(tempPath.c_str(), path.c_str()) != 0)
        return errno;
    ::unlink(tempPath.c_str());
    tempPath.clear();
    return 0;
}

// Gives a new file one of our names with this mark in folder.
int GiveOwnName(int fd, std::string& tempPath, const std::string& folder, const std::string& name, const char* mark,
                std::string& path) {
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string candidate = OwnName(folder, name, mark, RandomText());
        int err = PlaceNew(fd, tempPath, candidate);
        if (err == 0)
            path = candidate;
        if (err != EEXIST)
            return err;
    }
    return EEXIST;
}

// A whole copy of the first size bytes of from, synced, under one of our
// backup names in folder. It gets that name only once it is whole and on
// disk: a copy cut short has no name, or an unfinished one removed as stale.
int MakeBackup(int from, off_t size, const std::string& folder, const std::string& name, int& fd, std::string& path) {
    std::string unfinished;
    int err = CreateTemp(folder, name, fd, unfinished);
    if (err != 0)
        return err;
    err = CopyBytes(from, fd, size);
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (err == 0)
        err = GiveOwnName(fd, unfinished, folder, name, BackupMark, path);
    if (err == 0)
        err = SyncFolder(folder);
    if (!unfinished.empty())
        ::unlink(unfinished.c_str());
    if (err != 0) {
        if (!path.empty())
            ::unlink(path.c_str());
        path.clear();
        ::close(fd);
        fd = -1;
    }
    return err;
}

// The file a save of path writes: where its symbolic links lead, also when
// the last one points to a file that does not exist yet (a save creates it
// and keeps the link). Returns 0 or an errno value (ELOOP for a loop).
int FollowLinks(const std::string& path, std::string& target) {
    const int maxLinks = 40;  // as the kernel allows when it follows a path
    target = path;
    for (int links = 0; links <= maxLinks; links++) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : errno;  // a new file, or a folder the save reports
        if (!S_ISLNK(st.st_mode))
            return 0;
        std::string to;
        if (int err = ReadLink(target, to))
            return err;
        target = !to.empty() && to[0] == '/' ? to : GetFileDirectory(target) + to;
    }
    return ELOOP;
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    return folder.back() == '/' ? folder : folder + "/";
}

bool NoNewFileAllowed(int err) { return err == EACCES || err == EPERM || err == EROFS; }

bool IsHeldByOthers(int err) { return err == EWOULDBLOCK || err == EAGAIN || err == EACCES; }

// Locks fd against other writers and fails (with an errno value) when another
// program holds a lock of any kind on it: flock, a POSIX record lock (fcntl,
// lockf) or an open-file-description lock.
int LockAgainstOthers(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno;
    const auto wholeFileWriteLock = [] {
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        return whole;
    };
    struct flock whole = wholeFileWriteLock();
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0)
        return 0;
    if (errno != EINVAL)
        return IsHeldByOthers(errno) ? errno : 0;  // e.g. ENOLCK: record locks unsupported here
    // No open-file-description locks on this system: ask about record locks.
    whole = wholeFileWriteLock();
    if (::fcntl(fd, F_GETLK, &whole) != 0)
        return 0;
    return whole.l_type == F_UNLCK ? 0 : EAGAIN;
}

// Whole backup copies of the file name in folder that no running save holds.
void ListBackups(const std::string& folder, const std::string& name, std::vector<std::string>& copies) {
    ForEachUnheldOwnFile(folder, BackupMark, name, LOCK_SH,
                         [&copies](const std::string& path) { copies.push_back(path); });
}

}  // namespace

// [SECTION] FileSaver

FileSaver::~FileSaver() { Close(); }

void FileSaver::Close() {
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
    if (tempFd >= 0)
        ::close(tempFd);
    if (targetFd >= 0)
        ::close(targetFd);
    tempFd = targetFd = -1;
    tempPath.clear();
    target.clear();
    exists = keepOwner = inPlace = false;
    mode = 0644;
}

bool FileSaver::Open(const std::string& path, std::string* error, bool mustBeNew) {
    Close();
    nameTaken = false;
    if (int err = FollowLinks(path, target)) {
        SetError(error, Reason(err));
        Close();
        return false;
    }
    targetFd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const bool readable = targetFd >= 0;
    if (targetFd < 0 && errno == EACCES)  // a file we may write but not read
        targetFd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (targetFd < 0 && errno != ENOENT) {
        SetError(error, Reason(errno));
        Close();
        return false;
    }
    bool severalLinks = false;
    if (targetFd >= 0) {
        struct stat st;
        std::string problem;
        if (::fstat(targetFd, &st) != 0 || !S_ISREG(st.st_mode))
            problem = "not a regular file";
        else if ((st.st_mode & 0222) == 0)  // root may open it, but it is read-only
            problem = Reason(EACCES);
        else if (int err = LockAgainstOthers(targetFd))
            problem = IsHeldByOthers(err) ? "the file is locked by another program" : Reason(err);
        else if (mustBeNew) {
            nameTaken = true;
            problem = Reason(EEXIST);
        }
        if (!problem.empty()) {
            SetError(error, problem);
            Close();
            return false;
        }
        exists = true;
        mode = st.st_mode & 07777;
        uid = st.st_uid;
        gid = st.st_gid;
        severalLinks = st.st_nlink > 1;
    }

    const std::string folder = Folder(target);
    RemoveStale(folder);
    inPlace = exists && readable && severalLinks;
    if (inPlace)
        return true;
    int err = CreateTemp(folder, GetFileName(target), tempFd, tempPath);
    if (err != 0) {
        if (exists && readable && NoNewFileAllowed(err)) {
            inPlace = true;
            return true;
        }
        SetError(error, Reason(err));
        Close();
        return false;
    }
    if (exists && ::fchown(tempFd, uid, gid) != 0 && readable) {
        // The new file cannot have the old one's owner and group: rewrite the old one.
        ::close(tempFd);
        tempFd = -1;
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        tempPath.clear();
        inPlace = true;
    }
    return true;
}

bool FileSaver::Write(const std::string& data, std::string* error) {
    bool ok = false;
    if (targetFd < 0 && tempFd < 0)
        SetError(error, Reason(EBADF));
    else
        ok = inPlace ? WriteInPlace(data, error) : Replace(data, error);
    Close();
    return ok;
}

bool FileSaver::Replace(const std::string& data, std::string* error) {
    const std::string folder = Folder(target);
    const std::string name = GetFileName(target);
    // The mode after the owner was set in Open: changing the owner clears set-user-ID bits.
    int err = FillNewFile(tempFd, data, mode);
    if (err == 0 && !exists) {
        // The name was free when the save began: a file that appeared there since stays.
        err = PlaceNew(tempFd, tempPath, target);
        nameTaken = err == EEXIST;
    } else if (err == 0) {
        if (tempPath.empty()) {
            std::string named;
            err = GiveOwnName(tempFd, tempPath, folder, name, TempMark, named);
            tempPath = named;
        }
        if (err == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0)
            err = errno;
        if (err == 0)
            tempPath.clear();  // it is the target now
    }
    if (err != 0) {
        SetError(error, Reason(err));
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool FileSaver::WriteInPlace(const std::string& data, std::string* error) {
    const std::string folder = Folder(target);
    const std::string name = GetFileName(target);
    struct stat st;
    if (::fstat(targetFd, &st) != 0) {
        SetError(error, Reason(errno));
        return false;
    }
    // First a whole copy of the old bytes on disk, beside the file where its folder allows.
    std::string backupPath;
    int backupFd = -1;
    int err = MakeBackup(targetFd, st.st_size, folder, name, backupFd, backupPath);
    if (NoNewFileAllowed(err))
        err = MakeBackup(targetFd, st.st_size, TemporaryFolder(), name, backupFd, backupPath);
    if (err != 0) {
        SetError(error, Reason(err));
        return false;
    }
    // Room for the new bytes before any byte of the file changes, where the file system can tell.
    if (!data.empty() && ::fallocate(targetFd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        err = errno;
    bool changed = false;
    if (err == 0) {
        changed = true;
        err = WriteNewBytes(targetFd, data);
        if (err == 0 && ::ftruncate(targetFd, static_cast<off_t>(data.size())) != 0)
            err = errno;
        if (err == 0 && ::fsync(targetFd) != 0)
            err = errno;
    }
    bool keepBackup = false;
    if (err != 0 && changed) {
        // Put the old bytes back; when even that fails, the copy stays for the translator.
        int restore = CopyBytes(backupFd, targetFd, st.st_size);
        if (restore == 0 && ::ftruncate(targetFd, st.st_size) != 0)
            restore = errno;
        if (restore == 0)
            ::fsync(targetFd);
        keepBackup = restore != 0;
    }
    if (!keepBackup)
        ::unlink(backupPath.c_str());
    ::close(backupFd);
    if (err != 0) {
        SetError(error, Reason(err) + (keepBackup ? "; the old bytes are in " + backupPath : ""));
        return false;
    }
    return true;
}

// [SECTION] One-call saves and backup copies

bool SaveFileAtomic(const std::string& path, const std::string& data, std::string* error) {
    FileSaver saver;
    return saver.Open(path, error) && saver.Write(data, error);
}

bool SaveFileNew(const std::string& path, const std::string& data, std::string* error) {
    const std::string folder = Folder(path);
    RemoveStale(folder);
    int fd = -1;
    std::string tempPath;
    int err = CreateTemp(folder, GetFileName(path), fd, tempPath);
    if (err == 0)
        err = FillNewFile(fd, data, 0644);
    if (err == 0)
        err = PlaceNew(fd, tempPath, path);  // fails when path exists, so nothing is replaced
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
    if (fd >= 0)
        ::close(fd);
    if (err == 0)
        SyncFolder(folder);
    if (err != 0)
        SetError(error, Reason(err));
    return err == 0;
}

std::vector<std::string> FindBackupCopies(const std::string& path) {
    std::vector<std::string> copies;
    std::string target;
    if (FollowLinks(path, target) != 0)
        return copies;
    const std::string folder = Folder(target);
    ListBackups(folder, GetFileName(target), copies);
    // A file in a folder that takes no new file keeps its copy in the temporary folder.
    if (::access(folder.c_str(), W_OK) != 0)
        ListBackups(TemporaryFolder(), GetFileName(target), copies);
    std::sort(copies.begin(), copies.end());
    return copies;
}

void SetWriteFaultForTesting(long failAfter, int errnoValue) {
    writeFault.active = true;
    writeFault.failAfter = failAfter;
    writeFault.errnoValue = errnoValue;
}

void ClearWriteFaultForTesting() { writeFault = WriteFault(); }

}  // namespace base
