/*
 * Implements the test helpers. TempDir makes a unique folder with mkdtemp and, when destroyed,
 * walks it with nftw and removes each entry. Write and WriteSparse put files into it. ReadBytes
 * reads a file whole, and FixturePath joins a name onto the fixture folder given at build time.
 */
#include "tests/TestFiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <ftw.h>
#include <unistd.h>

namespace {
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }
}  // namespace

TempDir::TempDir() {
    char templ[] = "/tmp/lexquill-test-XXXXXX";
    if (!mkdtemp(templ))
        throw std::runtime_error("mkdtemp failed");
    path = templ;
}

// FTW_DEPTH visits a folder's contents before the folder, so remove finds it empty; FTW_PHYS
// removes symbolic links without following them.
TempDir::~TempDir() { nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    std::string p = File(name);
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p;
}

std::string TempDir::WriteSparse(const std::string& name, long long size) const {
    std::string p = Write(name, "");
    // Truncate stretches the empty file to size without writing any bytes.
    if (::truncate(p.c_str(), size) != 0)
        throw std::runtime_error("truncate failed");
    return p;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string FixturePath(const std::string& name) { return std::string(LEXQUILL_TEST_FILES) + "/" + name; }
