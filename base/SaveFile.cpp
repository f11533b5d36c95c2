#include "base/SaveFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Our own names beside a file NAME: ".NAME.saving-XXXXXX" for the new bytes
// on their way in, ".NAME.backup-XXXXXX" for the old bytes while a file is
// rewritten in place.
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

// Removes our files of this mark in folder that no save is using any more: a
// save holds a lock on its file until it ends, also when it is killed.
void RemoveStale(const std::string& folder, const char* mark, const std::string& name) {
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
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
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

// A new file in the target's folder for the new bytes: unnamed where the file
// system allows it (path stays empty), else one of our names. Returns 0 or an errno value.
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

// Gives an unnamed file the name path; fails (EEXIST) when path exists.
int LinkUnnamed(int fd, const std::string& path) {
    return ::linkat(AT_FDCWD, ProcFdPath(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Gives an unnamed file one of our names beside the target, so it can be renamed over it.
int NameUnnamed(int fd, const std::string& folder, const std::string& name, std::string& path) {
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string candidate = OwnName(folder, name, TempMark, RandomText());
        int err = LinkUnnamed(fd, candidate);
        if (err == 0)
            path = candidate;
        if (err != EEXIST)
            return err;
    }
    return EEXIST;
}

// The file a symbolic link points to, so that saving through a link replaces
// that file and keeps the link; any other path as it is.
std::string ResolveLink(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    return folder.back() == '/' ? folder : folder + "/";
}

bool NoNewFileAllowed(int err) { return err == EACCES || err == EPERM || err == EROFS; }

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

bool FileSaver::Open(const std::string& path, std::string* error) {
    Close();
    target = ResolveLink(path);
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
        else if (::flock(targetFd, LOCK_EX | LOCK_NB) != 0)
            problem = errno == EWOULDBLOCK ? "the file is locked by another program" : Reason(errno);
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
    RemoveStale(folder, TempMark, "");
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
    if (err == 0 && tempPath.empty())
        err = NameUnnamed(tempFd, folder, name, tempPath);
    if (err == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        SetError(error, Reason(err));
        return false;
    }
    tempPath.clear();  // it is the target now
    SyncFolder(folder);
    RemoveStale(folder, BackupMark, name);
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
    int backupFd = CreateNamed(folder, name, BackupMark, backupPath);
    if (backupFd < 0 && NoNewFileAllowed(errno))
        backupFd = CreateNamed(TemporaryFolder(), name, BackupMark, backupPath);
    if (backupFd < 0) {
        SetError(error, Reason(errno));
        return false;
    }
    int err = CopyBytes(targetFd, backupFd, st.st_size);
    if (err == 0 && ::fsync(backupFd) != 0)
        err = errno;
    // Room for the new bytes before any byte of the file changes, where the file system can tell.
    if (err == 0 && !data.empty() &&
        ::fallocate(targetFd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size())) != 0 &&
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
    RemoveStale(folder, BackupMark, name);
    return true;
}

// [SECTION] One-call saves

bool SaveFileAtomic(const std::string& path, const std::string& data, std::string* error) {
    FileSaver saver;
    return saver.Open(path, error) && saver.Write(data, error);
}

bool SaveFileNew(const std::string& path, const std::string& data, std::string* error) {
    const std::string folder = Folder(path);
    RemoveStale(folder, TempMark, "");
    int fd = -1;
    std::string tempPath;
    int err = CreateTemp(folder, GetFileName(path), fd, tempPath);
    if (err == 0)
        err = FillNewFile(fd, data, 0644);
    if (err == 0 && tempPath.empty()) {
        err = LinkUnnamed(fd, path);  // fails when path exists, so nothing is replaced
    } else if (err == 0) {
        // Both fail when path exists; link() serves file systems without RENAME_NOREPLACE.
        if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
            tempPath.clear();
        else if (errno != EINVAL && errno != ENOSYS)
            err = errno;
        else if (::link(tempPath.c_str(), path.c_str()) != 0)
            err = errno;
    }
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

void SetWriteFaultForTesting(long failAfter, int errnoValue) {
    writeFault.active = true;
    writeFault.failAfter = failAfter;
    writeFault.errnoValue = errnoValue;
}

void ClearWriteFaultForTesting() { writeFault = WriteFault(); }

}  // namespace base
