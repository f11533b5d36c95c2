#include "base/Path.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

struct WriteFault {
    bool active = false;
    long failAfter = 0;
    int errnoValue = 0;
};
WriteFault writeFault;

std::string ErrorText(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// Writes all of data to fd, honouring the test fault. Returns 0 or an errno value.
int WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    size_t limit = data.size();
    if (writeFault.active && writeFault.failAfter >= 0 && static_cast<size_t>(writeFault.failAfter) < limit)
        limit = static_cast<size_t>(writeFault.failAfter);
    while (done < limit) {
        ssize_t n = ::write(fd, data.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    if (writeFault.active)
        return writeFault.errnoValue;
    return 0;
}

// Creates a fresh temporary file beside path; returns its descriptor or -1.
int CreateTempBeside(const std::string& path, std::string& tempPath) {
    std::string templ = GetFileDirectory(path) + "." + GetFileName(path) + ".tmp-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd >= 0)
        tempPath = buf.data();
    return fd;
}

// Writes data into a new temporary file beside path with the given mode, synced and closed.
bool WriteTemp(const std::string& path, const std::string& data, mode_t mode, std::string& tempPath,
               std::string* error) {
    int fd = CreateTempBeside(path, tempPath);
    if (fd < 0) {
        if (error)
            *error = ErrorText("Cannot create a file in", GetFileDirectory(path), errno);
        return false;
    }
    int err = 0;
    if (::fchmod(fd, mode) != 0)
        err = errno;
    if (err == 0)
        err = WriteAll(fd, data);
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        ::unlink(tempPath.c_str());
        if (error)
            *error = ErrorText("Cannot write", path, err);
        return false;
    }
    return true;
}

}  // namespace

std::string UnixPath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string GetFileName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFileDirectory(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string GetFileExt(const std::string& path) {
    std::string name = GetFileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ForceExt(const std::string& path, const std::string& ext) {
    std::string p = UnixPath(path);
    size_t nameStart = p.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = p.rfind('.');
    if (dot != std::string::npos && dot >= nameStart)
        p.erase(dot);
    return p + ext;
}

std::string AppendFileName(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (name.empty())
        return dir;
    bool dirSlash = dir.back() == '/';
    bool nameSlash = name.front() == '/';
    if (dirSlash && nameSlash)
        return dir + name.substr(1);
    if (dirSlash || nameSlash)
        return dir + name;
    return dir + "/" + name;
}

std::string GetExeFilePath() {
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return std::string();
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string GetExeDirFile(const std::string& name) { return AppendFileName(GetFileDirectory(GetExeFilePath()), name); }

std::string GetHomeDirectory() {
    const char* home = std::getenv("HOME");
    return home ? std::string(home) : std::string();
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

ReadStatus Unreadable(std::string* reason, const std::string& text) {
    if (reason)
        *reason = text;
    return ReadStatus::Unreadable;
}

// Reads fd to its end into out, refusing more than maxBytes (a file may grow
// while it is read, and some report no size at all).
ReadStatus ReadOpenFile(int fd, size_t sizeHint, std::string& out, std::string* reason,
                        unsigned long long maxBytes) {
    std::string data;
    data.reserve(sizeHint);
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Unreadable(reason, std::strerror(errno));
        }
        if (n == 0)
            break;
        if (data.size() + static_cast<size_t>(n) > maxBytes)
            return Unreadable(reason, "Too large to read into memory");
        data.append(buf, static_cast<size_t>(n));
    }
    out.swap(data);
    return ReadStatus::Ok;
}

}  // namespace

unsigned long long MaxWholeFileBytes() {
    unsigned long long available = 0;
    if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kib = 0;
        while (std::fgets(line, sizeof line, meminfo))
            if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
                available = kib * 1024;
                break;
            }
        std::fclose(meminfo);
    }
    if (available == 0)  // not known here: the fixed limit alone
        return kMaxWholeFileBytes;
    return std::min(kMaxWholeFileBytes, available / 3);
}

ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::string* reason,
                         unsigned long long maxBytes) {
    out.clear();
    // O_NONBLOCK keeps open() from waiting for a writer when path is a FIFO.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return ReadStatus::Missing;
        return Unreadable(reason, std::strerror(err));
    }
    struct stat st;
    ReadStatus status;
    if (::fstat(fd, &st) != 0) {
        status = Unreadable(reason, std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        status = Unreadable(reason, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        status = Unreadable(reason, "Too large to read into memory");
    } else {
        try {
            status = ReadOpenFile(fd, static_cast<size_t>(st.st_size), out, reason, maxBytes);
        } catch (const std::bad_alloc&) {
            status = Unreadable(reason, std::strerror(ENOMEM));
        }
    }
    ::close(fd);
    return status;
}

std::string LoadFile(const std::string& path) {
    std::string data;
    if (ReadWholeFile(path, data) != ReadStatus::Ok)
        return std::string();
    return data;
}

namespace {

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

// Opens an existing target to lock it and checks that we may replace it: rename()
// would otherwise replace a read-only file, or one held by another writer, without
// asking. lockFd stays -1 when there is no target; mode gets the target's mode.
bool PrepareTarget(const std::string& path, int& lockFd, mode_t& mode, std::string* error) {
    lockFd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (lockFd < 0 && errno == EACCES)  // a file we may write but not read
        lockFd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (lockFd < 0) {
        if (errno == ENOENT)
            return true;
        if (error)
            *error = ErrorText("Cannot write", path, errno);
        return false;
    }
    std::string problem;
    struct stat st;
    if (::fstat(lockFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "not a regular file";
    } else {
        mode = st.st_mode & 07777;
        // The mode check also holds for root, whom access() always lets write.
        if (::access(path.c_str(), W_OK) != 0 || (mode & 0222) == 0)
            problem = std::strerror(EACCES);
        else if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0)
            problem = "the file is locked by another program";
    }
    if (problem.empty())
        return true;
    ::close(lockFd);
    lockFd = -1;
    if (error)
        *error = "Cannot write " + path + ": " + problem;
    return false;
}

}  // namespace

bool SaveFileAtomic(const std::string& givenPath, const std::string& data, std::string* error) {
    const std::string path = ResolveLink(givenPath);
    int lockFd = -1;
    mode_t mode = 0644;
    if (!PrepareTarget(path, lockFd, mode, error))
        return false;
    std::string tempPath;
    bool ok = WriteTemp(path, data, mode, tempPath, error);
    if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tempPath.c_str());
        if (error)
            *error = ErrorText("Cannot write", path, err);
        ok = false;
    }
    if (lockFd >= 0)
        ::close(lockFd);
    return ok;
}

bool SaveFileNew(const std::string& path, const std::string& data, std::string* error) {
    std::string tempPath;
    if (!WriteTemp(path, data, 0644, tempPath, error))
        return false;
    // Both fail when path exists, so an existing file is never replaced; link() serves
    // file systems that do not know RENAME_NOREPLACE.
    bool ok = ::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
    int err = errno;
    if (!ok && (err == EINVAL || err == ENOSYS)) {
        ok = ::link(tempPath.c_str(), path.c_str()) == 0;
        err = errno;
        ::unlink(tempPath.c_str());
    } else if (!ok) {
        ::unlink(tempPath.c_str());
    }
    if (!ok && error)
        *error = ErrorText("Cannot write", path, err);
    return ok;
}

void SetWriteFaultForTesting(long failAfter, int errnoValue) {
    writeFault.active = true;
    writeFault.failAfter = failAfter;
    writeFault.errnoValue = errnoValue;
}

void ClearWriteFaultForTesting() { writeFault = WriteFault(); }

}  // namespace base
