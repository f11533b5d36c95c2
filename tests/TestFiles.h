// Temporary folders, file and environment helpers for tests.
#pragma once
#include <cstdlib>
#include <string>

// A fresh folder under /tmp, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const;  // returns the path
    // A file of that size that holds no data blocks (a hole): large files for nothing.
    std::string WriteSparse(const std::string& name, long long size) const;

private:
    std::string path;
};

std::string ReadBytes(const std::string& path);
// A fixture of tests/files.
std::string FixturePath(const std::string& name);

// Restores an environment variable at the end of a test.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name(name) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        if (had)
            old = v;
    }
    ~EnvGuard() {
        if (had)
            setenv(name, old.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    bool had = false;
    std::string old;
};
