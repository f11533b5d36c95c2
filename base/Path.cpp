/*
 * Path helpers that treat both '/' and '\\' as separators, the running executable's location read
 * from /proc, and whole-file reads under a size cap. ReadWholeFile opens without blocking, uses
 * fstat to refuse anything but a regular file within the cap, then reads through ReadOpenFile,
 * which checks the cap again as bytes arrive. MaxWholeFileBytes supplies the default cap from
 * /proc/meminfo. GetExeFilePath tries the /proc/self/exe link first and falls back to scanning
 * /proc/self/maps.
 */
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
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace base {

std::string UnixPath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

// Either separator counts, and a trailing one yields "": "a/b/" gives "", "a\\b.tr" gives "b.tr".
std::string GetFileName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The separator is kept, so "a/b.tr" gives "a/"; a bare name gives "", which AppendFileName treats
// as no folder.
std::string GetFileDirectory(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only the name is searched: "d.v/file" gives "", "x.tar.gz" gives ".gz", and ".tr" gives ".tr".
std::string GetFileExt(const std::string& path) {
    std::string name = GetFileName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ForceExt(const std::string& path, const std::string& ext) {
    std::string p = UnixPath(path);
    size_t nameStart = p.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // A dot counts only inside the last component. For "a.b/c", dot 1 is below nameStart 4, so
    // nothing is cut and ".tr" gives "a.b/c.tr".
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
    // One slash joins the parts: "d/" with "/n" gives "d/n", and "d" with "n" gives "d/n".
    // Backslashes are not looked at.
    bool dirSlash = dir.back() == '/';
    bool nameSlash = name.front() == '/';
    if (dirSlash && nameSlash)
        return dir + name.substr(1);
    if (dirSlash || nameSlash)
        return dir + name;
    return dir + "/" + name;
}

int ReadLink(const std::string& path, std::string& target) {
    std::vector<char> buf(256);
    for (;;) {
        // readlink neither terminates nor reports truncation, so a result that fills the buffer
        // may be cut. The buffer therefore doubles (256, 512, …) until the target fits with room
        // to spare.
        ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0)
            return errno;
        if (static_cast<size_t>(n) < buf.size()) {
            target.assign(buf.data(), static_cast<size_t>(n));
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
}

namespace {

// The executable's path as /proc/self/maps shows it, for paths longer than
// the kernel's link in /proc can show: it writes those lines into a buffer that
// grows. The line is the mapping of the file that /proc/self/exe leads to.
std::string ExePathFromMaps() {
    struct stat exe;
    if (::stat("/proc/self/exe", &exe) != 0)
        return std::string();
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return std::string();
    std::string found;
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    while (found.empty() && (length = ::getline(&line, &capacity, maps)) > 0) {
        // address perms offset major:minor inode path
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        int pathStart = 0;
        // %n stores the offset of the path column without adding to the count, so 3 means device
        // and inode parsed; pathStart stays 0 if %n was never reached.
        if (std::sscanf(line, "%*s %*s %*s %x:%x %llu %n", &major, &minor, &inode, &pathStart) != 3 || pathStart == 0)
            continue;
        // Device and inode, not the name, pick the mapping of the file /proc/self/exe resolves to;
        // the leading '/' skips entries such as [heap].
        if (inode != exe.st_ino || makedev(major, minor) != exe.st_dev || line[pathStart] != '/')
            continue;
        // length includes the newline that getline keeps, which is dropped next; the first match
        // ends the loop.
        found.assign(line + pathStart, static_cast<size_t>(length - pathStart));
        if (found.back() == '\n')
            found.pop_back();
    }
    std::free(line);
    std::fclose(maps);
    return found;
}

}  // namespace

std::string GetExeFilePath() {
    std::string path;
    if (ReadLink("/proc/self/exe", path) == 0)
        return path;
    return ExePathFromMaps();
}

std::string GetStartedAsPath() {
    // AT_EXECFN holds the file name given to execve; getauxval gives 0 when it is absent, which
    // yields "".
    const char* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    return started ? std::string(started) : std::string();
}

// When the executable cannot be found, the folder is "" and the result is name alone.
std::string GetExeDirFile(const std::string& name) { return AppendFileName(GetFileDirectory(GetExeFilePath()), name); }

std::string GetHomeDirectory() {
    const char* home = std::getenv("HOME");
    return home ? std::string(home) : std::string();
}

bool FileExists(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a regular file counts.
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
ReadStatus ReadOpenFile(int fd, size_t sizeHint, std::string& out, std::string* reason, unsigned long long maxBytes) {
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
        // Checked before appending, so out never exceeds maxBytes even if the file grows after
        // fstat.
        if (data.size() + static_cast<size_t>(n) > maxBytes)
            return Unreadable(reason, "Too large to read into memory");
        data.append(buf, static_cast<size_t>(n));
    }
    // out is replaced only after a complete read.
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
    // With MemAvailable of 3000000 kB, available is 3072000000 bytes; a third is 1024000000, below
    // 1073741824, so that becomes the limit.
    return std::min(kMaxWholeFileBytes, available / 3);
}

ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::string* reason, unsigned long long maxBytes) {
    out.clear();
    // O_NONBLOCK keeps open() from waiting for a writer when path is a FIFO.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        // A missing file, or a path component that is not a folder, gives Missing and leaves
        // reason untouched.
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
            // st_size is only a reservation hint; a bad_alloc from reserving or growing becomes
            // ENOMEM's message.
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
    // Missing, Unreadable and an empty readable file all give "".
    if (ReadWholeFile(path, data) != ReadStatus::Ok)
        return std::string();
    return data;
}

}  // namespace base
