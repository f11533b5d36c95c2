/*
 * Tests the path helpers and the whole-file read and save routines on real files in a temporary
 * folder. The tests cover splitting and rewriting path names, finding the program's own path, and
 * reads that tell a missing file from an unreadable or oversized one. They also cover atomic saves
 * and saves that only create new files. Write failures are forced for one scope through a guard,
 * and each failing save is then checked for the old contents and for no leftover file in the
 * folder. A static initializer turns a copy of this test program into a probe that reports its own
 * path.
 */
#include "base/Path.h"
#include "base/SaveFile.h"

#include <cerrno>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/TestFiles.h"

using namespace base;

namespace {

// Returns the names other than "." and "..", in readdir's order. For that reason, the tests
// compare only sizes or one-entry lists.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(d);
    return names;
}

// Sets the forced write fault when built and clears it when its scope ends, so the reads and
// checks after the block run without it.
class WriteFaultGuard {
public:
    WriteFaultGuard(long failAfter, int err) { SetWriteFaultForTesting(failAfter, err); }
    ~WriteFaultGuard() { ClearWriteFaultForTesting(); }
};

}  // namespace

// The directory keeps its trailing slash. A name that starts with a dot, such as ".tr", is also
// its own extension. A path ending in a slash has an empty name.
TEST(PathTest, NamePartsOfAPath) {
    struct Case {
        std::string path, name, dir, ext;
    } cases[] = {
        {"/home/u/DE-DE.UTF-8.tr", "DE-DE.UTF-8.tr", "/home/u/", ".tr"},
        {"plain", "plain", "", ""},
        {"/dir.x/file", "file", "/dir.x/", ""},
        {"/a/.tr", ".tr", "/a/", ".tr"},
        {"/a/b/", "", "/a/b/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileDirectory(c.path), c.dir) << c.path;
        EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
    }
}

TEST(PathTest, ForceExtAndAppendFileName) {
    // Only the last extension is replaced, dots in a folder name are ignored, and backslashes
    // become slashes. Removing the extension from ".tr" leaves an empty string.
    EXPECT_EQ(ForceExt("/x/DE-DE.UTF-8.tr", ""), "/x/DE-DE.UTF-8");
    EXPECT_EQ(ForceExt("/x.y/name", ".tr"), "/x.y/name.tr");
    EXPECT_EQ(ForceExt("a\\b.txt", ".tr"), "a/b.tr");
    EXPECT_EQ(ForceExt(".tr", ""), "");
    EXPECT_EQ(UnixPath("a\\b\\c"), "a/b/c");
    // A slash is added only when the folder lacks one, and none is added for an empty folder.
    EXPECT_EQ(AppendFileName("/home/u", "f.tr"), "/home/u/f.tr");
    EXPECT_EQ(AppendFileName("/home/u/", "f.tr"), "/home/u/f.tr");
    EXPECT_EQ(AppendFileName("", "f.tr"), "f.tr");
}

TEST(PathTest, ExecutablePathIsTheFileItself) {
    std::string exe = GetExeFilePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.front(), '/');
    EXPECT_TRUE(FileExists(exe));
    // GetFileDirectory keeps the trailing slash, so appending the name directly yields the file
    // next to the program.
    EXPECT_EQ(GetExeDirFile("help.pdf"), GetFileDirectory(exe) + "help.pdf");
}

namespace {

// A copy of this test program started with LEXQUILL_EXE_PATH_TO set writes
// the path it finds for itself into that file and ends at once.
const bool exePathProbe = [] {
    // Runs when the program's statics are initialized. A child started with this variable writes
    // the path it finds for itself and leaves through _exit, so no test runs in it.
    if (const char* out = std::getenv("LEXQUILL_EXE_PATH_TO")) {
        int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string path = GetExeFilePath();
        (void)!::write(fd, path.data(), path.size());
        ::_exit(0);
    }
    return false;
}();

// Folders nested until their path is longer than the kernel's links in /proc
// can show; removed at the end (too deep for a walk by path).
class DeepFolder {
public:
    // Each new folder is made and opened relative to the descriptor of the one above it, so no
    // call ever receives the long path. A name is 200 'd's plus the depth, about 203 bytes with
    // its slash, so a short top path reaches past 5000 bytes after about 25 levels.
    explicit DeepFolder(const std::string& top) : path(top) {
        fds.push_back(::open(top.c_str(), O_RDONLY | O_DIRECTORY));
        while (path.size() <= 5000) {
            std::string name(200, 'd');
            name += std::to_string(fds.size());
            ::mkdirat(fds.back(), name.c_str(), 0755);
            fds.push_back(::openat(fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
            names.push_back(name);
            path += "/" + name;
        }
    }
    // Removes the copied files from the deepest folder first, then works upward. fds holds one
    // more entry than names because fds[0] is the top, so each step closes fds[i] and removes
    // names[i-1] through its parent fds[i-1].
    ~DeepFolder() {
        for (const std::string& file : files)
            ::unlinkat(fds.back(), file.c_str(), 0);
        for (size_t i = names.size(); i > 0; i--) {
            ::close(fds[i]);
            ::unlinkat(fds[i - 1], names[i - 1].c_str(), AT_REMOVEDIR);
        }
        ::close(fds[0]);
    }
    // A copy of this program in the deepest folder.
    bool CopyOfThisProgram(const std::string& name) {
        files.push_back(name);
        // Copies the running binary through /proc/self/exe, so the copy can serve as the probe.
        int from = ::open("/proc/self/exe", O_RDONLY);
        int to = ::openat(fds.back(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0755);
        bool ok = from >= 0 && to >= 0;
        char buf[1 << 16];
        ssize_t n;
        // Stops at the first short or failed write, and ok then stays false.
        while (ok && (n = ::read(from, buf, sizeof buf)) > 0)
            ok = ::write(to, buf, (size_t)n) == n;
        ::close(from);
        // The close of the copy is checked too, because a write error can first show up there.
        ok = ::close(to) == 0 && ok;
        return ok;
    }
    // Runs the deepest folder's program name, from here (the path is too long
    // for exec, and for a working folder that the test framework can read).
    bool Run(const std::string& name, const std::string& probeOut) {
        // The child sets the probe's variable and starts the copy by its relative name from the
        // deepest folder's descriptor. If the exec fails, it exits with 127, which the parent
        // reads as failure.
        pid_t child = fork();
        if (child == 0) {
            ::setenv("LEXQUILL_EXE_PATH_TO", probeOut.c_str(), 1);
            char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
            ::execveat(fds.back(), name.c_str(), argv, environ, 0);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The run counts only if the child exited normally with 0, which the probe does after
        // writing its path.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::string path;

private:
    std::vector<int> fds;
    std::vector<std::string> names, files;
};

}  // namespace

// The program's own path is found also when it is longer than a link in /proc
// can show: it chooses the menus and the start folder.
TEST(PathTest, ExecutablePathLongerThanTheKernelShowsIsFound) {
    TempDir dir;
    std::string out = dir.File("found");
    {
        DeepFolder deep(dir.Path());
        // Requires the path to be longer than 4096 bytes, the Linux PATH_MAX. The probe must still
        // report it exactly as the folder's path plus the program's name.
        ASSERT_GT(deep.path.size(), 4096u);
        ASSERT_TRUE(deep.CopyOfThisProgram("mylexquillplus"));
        ASSERT_TRUE(deep.Run("mylexquillplus", out));
        EXPECT_EQ(ReadBytes(out), deep.path + "/mylexquillplus");
    }
}

TEST(PathTest, ReadWholeFileTellsMissingFromUnreadable) {
    TempDir dir;
    // The NUL in the middle checks that the file is read by size and not as a C string.
    std::string file = dir.Write("a.tr", std::string("x\0y", 3));
    std::string out;
    EXPECT_EQ(ReadWholeFile(file, out), ReadStatus::Ok);
    EXPECT_EQ(out, std::string("x\0y", 3));
    EXPECT_EQ(LoadFile(file), std::string("x\0y", 3));

    EXPECT_EQ(ReadWholeFile(dir.File("none.tr"), out), ReadStatus::Missing);
    // Going through a regular file as if it were a folder fails with ENOTDIR, and that counts as
    // Missing, not Unreadable.
    EXPECT_EQ(ReadWholeFile(file + "/below", out), ReadStatus::Missing);  // ENOTDIR
    // A folder exists but cannot be read as a file, so it is Unreadable, and LoadFile gives an
    // empty string for it.
    EXPECT_EQ(ReadWholeFile(dir.Path(), out), ReadStatus::Unreadable);
    EXPECT_EQ(LoadFile(dir.Path()), "");

    // A FIFO without a writer would block a plain open() or read().
    std::string fifo = dir.File("fifo.tr");
    // A FIFO with no writer must come back Unreadable at once instead of hanging the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(ReadWholeFile(fifo, out), ReadStatus::Unreadable);
    EXPECT_EQ(LoadFile(fifo), "");
}

TEST(PathTest, ReadWholeFileWithoutPermissionIsUnreadable) {
    // Root ignores the mode bits, so a file with mode 0 would still be read.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir dir;
    std::string file = dir.Write("secret.tr", "x");
    chmod(file.c_str(), 0);
    std::string out;
    EXPECT_EQ(ReadWholeFile(file, out), ReadStatus::Unreadable);
}

// Each case gives a limit, the status, the reason text and the output. The sparse file reports 64
// << 30 bytes (64 GiB) while using almost no disk. A /proc file reports size 0, so its limit can
// only be enforced while reading.
TEST(PathTest, ReadWholeFileRefusesWhatDoesNotFitAndSaysWhy) {
    TempDir dir;
    std::string ten = dir.Write("ten.tr", "0123456789");
    struct Case {
        const char* what;
        std::string path;
        unsigned long long maxBytes;
        ReadStatus status;
        std::string reason;
    } cases[] = {
        {"at the limit", ten, 10, ReadStatus::Ok, ""},
        {"one byte over", ten, 9, ReadStatus::Unreadable, "Too large to read into memory"},
        {"sparse, larger than memory", dir.WriteSparse("huge.tr", 64LL << 30), kMaxWholeFileBytes,
         ReadStatus::Unreadable, "Too large to read into memory"},
        // Files of the proc file system report no size; the limit holds while reading.
        {"no size given", "/proc/self/maps", 10, ReadStatus::Unreadable, "Too large to read into memory"},
        {"a folder", dir.Path(), kMaxWholeFileBytes, ReadStatus::Unreadable, "Is a directory"},
        {"missing", dir.File("none.tr"), kMaxWholeFileBytes, ReadStatus::Missing, ""},
    };
    EXPECT_LE(MaxWholeFileBytes(), kMaxWholeFileBytes);
    // The limit the program uses lies between 1 MiB and kMaxWholeFileBytes.
    EXPECT_GE(MaxWholeFileBytes(), 1ull << 20);  // language files of any real size still open
    for (const Case& c : cases) {
        // out starts as "old" to show that every failed read empties it. reason starts empty and
        // must stay empty for Ok and Missing.
        std::string out = "old", reason;
        EXPECT_EQ(ReadWholeFile(c.path, out, &reason, c.maxBytes), c.status) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_EQ(out, c.status == ReadStatus::Ok ? "0123456789" : "") << c.what;
    }
}

TEST(PathTest, FileAndDirectoryExist) {
    TempDir dir;
    std::string file = dir.Write("f", "1");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.Path()));
    EXPECT_TRUE(DirectoryExists(dir.Path()));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(FileExists(dir.File("none")));
}

TEST(PathTest, SaveFileAtomicReplacesTheFile) {
    TempDir dir;
    std::string file = dir.Write("out.tr", "old contents");
    std::string error;
    // Replaces existing contents and also creates a new file, byte for byte including a NUL.
    ASSERT_TRUE(SaveFileAtomic(file, "new", &error)) << error;
    EXPECT_EQ(ReadBytes(file), "new");
    ASSERT_TRUE(SaveFileAtomic(dir.File("fresh.tr"), std::string("a\0b", 3), &error)) << error;
    EXPECT_EQ(ReadBytes(dir.File("fresh.tr")), std::string("a\0b", 3));
    struct stat st;
    ASSERT_EQ(stat(dir.File("fresh.tr").c_str(), &st), 0);
    // A newly created file gets mode 0644. The folder then holds just out.tr and fresh.tr.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(FilesIn(dir.Path()).size(), 2u);  // no temporary file left
}

TEST(PathTest, SaveFileAtomicFailureKeepsTheOldFile) {
    struct Case {
        long failAfter;
        int err;
    } cases[] = {{0, ENOSPC}, {3, ENOSPC}, {100000, EIO}};
    // Each fault gets its own folder, so a temporary file left by one case cannot hide in another.
    for (const Case& c : cases) {
        TempDir dir;
        std::string file = dir.Write("out.tr", "old contents");
        std::string error;
        {
            // The write fault fails after 0, 3 or 100000, with ENOSPC or EIO. Every case must make
            // the save fail.
            WriteFaultGuard fault(c.failAfter, c.err);
            EXPECT_FALSE(SaveFileAtomic(file, "new contents that do not fit", &error));
        }
        // The error text must include the message for the forced errno. The old file must be
        // intact and the only entry in the folder.
        EXPECT_NE(error.find(strerror(c.err)), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(file), "old contents");
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"out.tr"});
    }
}

TEST(PathTest, SaveFileAtomicRefusesReadOnlyTarget) {
    TempDir dir;
    std::string file = dir.Write("ro.tr", "keep");
    // A read-only target must be refused with "Permission denied", leaving its contents and no
    // second file.
    chmod(file.c_str(), 0444);
    std::string error;
    EXPECT_FALSE(SaveFileAtomic(file, "replace", &error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(file), "keep");
    EXPECT_EQ(FilesIn(dir.Path()).size(), 1u);
}

TEST(PathTest, SaveFileAtomicKeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    std::string file = dir.Write("private.tr", "x");
    chmod(file.c_str(), 0600);
    ASSERT_TRUE(SaveFileAtomic(file, "y"));
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The replacement keeps the old file's 0600 instead of taking the 0644 used for new files.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PathTest, SaveFileAtomicFailsInMissingFolderOrOnAFolder) {
    TempDir dir;
    std::string error;
    // A missing folder gives the "No such file or directory" message. Saving onto a folder path
    // fails and leaves the folder in place.
    EXPECT_FALSE(SaveFileAtomic(dir.File("missing/out.tr"), "x", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
    EXPECT_FALSE(SaveFileAtomic(dir.File("sub"), "x", &error));
    EXPECT_TRUE(DirectoryExists(dir.File("sub")));
}

TEST(PathTest, SaveFileAtomicRefusesAFileLockedByAnotherWriter) {
    TempDir dir;
    std::string file = dir.Write("locked.tr", "theirs");
    int fd = open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // flock locks belong to the open file description, so this lock, taken on a separate open in
    // the same process, still conflicts with the save's own lock.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    std::string error;
    EXPECT_FALSE(SaveFileAtomic(file, "ours", &error));
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(file), "theirs");
    // Once the descriptor holding the lock is closed, the same save succeeds.
    close(fd);
    EXPECT_TRUE(SaveFileAtomic(file, "ours", &error)) << error;
    EXPECT_EQ(ReadBytes(file), "ours");
}

TEST(PathTest, SaveFileNewNeverReplaces) {
    TempDir dir;
    std::string file = dir.Write("a.tr", "old");
    std::string error;
    // SaveFileNew fails on an existing file and leaves it unchanged, but it creates a file that
    // does not exist yet.
    EXPECT_FALSE(SaveFileNew(file, "new", &error));
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_TRUE(SaveFileNew(dir.File("b.tr"), "new", &error)) << error;
    EXPECT_EQ(ReadBytes(dir.File("b.tr")), "new");
    EXPECT_EQ(FilesIn(dir.Path()).size(), 2u);
}

// lstat checks that the link is still a symbolic link after the save. The new contents must then
// be in the file it points to.
TEST(PathTest, SaveFileAtomicThroughALinkKeepsTheLink) {
    TempDir dir;
    std::string target = dir.Write("real.tr", "old");
    std::string link = dir.File("link.tr");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    std::string error;
    ASSERT_TRUE(SaveFileAtomic(link, "new", &error)) << error;
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(target), "new");
}
