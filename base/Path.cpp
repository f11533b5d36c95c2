#include "base/Path.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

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

ReadStatus ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    // O_NONBLOCK keeps open() from waiting for a writer when path is a FIFO.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    std::string data;
    if (st.st_size > 0)
        data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return ReadStatus::Unreadable;
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    out.swap(data);
    return ReadStatus::Ok;
}

std::string LoadFile(const std::string& path) {
    std::string data;
    if (ReadWholeFile(path, data) != ReadStatus::Ok)
        return std::string();
    return data;
}

}  // namespace base
