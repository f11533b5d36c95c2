// What a save survives and keeps: a full disk, a vanished folder, the process
// being killed half-way, hard links, owner and group, a folder that takes no
// new file, other programs' locks, symbolic links, another save of the same
// new name. In every case the file that was there before stays whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/Path.h"
#include "base/SaveFile.h"
#include "tests/TestFiles.h"

namespace {

const std::string OldContent = "LANGUAGE \"DE-DE UTF-8\";\n\"Open\",\n\t\"Öffnen\";\n\n";

// Names in dir other than the target's, e.g. temporary files left behind.
int OtherFiles(const std::string& dir, const std::string& target) {
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != ".." && name != target)
                n++;
        }
        closedir(d);
    }
    return n;
}

// Whether the process has a file open in dir other than target: the save's new file.
bool WritesInto(pid_t pid, const std::string& dir, const std::string& target) {
    std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    bool found = false;
    if (DIR* d = opendir(fds.c_str())) {
        while (dirent* e = readdir(d)) {
            char link[4096];
            ssize_t n = readlink((fds + "/" + e->d_name).c_str(), link, sizeof link - 1);
            if (n <= 0)
                continue;
            std::string file(link, (size_t)n);
            found = found || (file.rfind(dir + "/", 0) == 0 && file != dir + "/" + target);
        }
        closedir(d);
    }
    return found;
}

// Saves in a child process that is killed as soon as writing shows (by default,
// when it has a new file open beside the target).
void SaveAndKill(const std::string& dir, const std::string& name, size_t newSize,
                 std::function<bool(pid_t)> writing = nullptr) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        base::SaveFileAtomic(dir + "/" + name, std::string(newSize, 'y'));
        _exit(0);
    }
    if (!writing)
        writing = [&](pid_t pid) { return WritesInto(pid, dir, name); };
    for (int i = 0; i < 20000 && !writing(child); i++)
        usleep(100);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

// Runs save in a child process as a user other than root (nobody), when we
// are root; as ourselves otherwise. Gives save's result and error.
bool SaveAsUser(const std::function<bool(std::string&)>& save, std::string& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        std::string message;
        bool ok = save(message);
        (void)!write(pipeFds[1], message.data(), message.size());
        _exit(ok ? 0 : 1);
    }
    close(pipeFds[1]);
    char buf[512];
    ssize_t n;
    error.clear();
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0)
        error.append(buf, (size_t)n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ino_t Inode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST(SaveSurvivalTest, FullDiskKeepsTheOldFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    TempDir dir;
    if (::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount(path.c_str()); }
    } unmount{dir.Path()};
    // A plain file is replaced by a new one; a hard-linked one is rewritten in place.
    for (bool linked : {false, true}) {
        std::string target = dir.Write("DE-DE.UTF-8.tr", OldContent);
        if (linked) {
            ASSERT_EQ(::link(target.c_str(), dir.File("link.tr").c_str()), 0);
        }
        std::string error;
        EXPECT_FALSE(base::SaveFileAtomic(target, std::string(256 * 1024, 'x'), &error));
        EXPECT_EQ(error, strerror(ENOSPC)) << linked;
        EXPECT_EQ(ReadBytes(target), OldContent) << linked;
        EXPECT_EQ(OtherFiles(dir.Path(), "DE-DE.UTF-8.tr"), linked ? 1 : 0);
    }
}

TEST(SaveSurvivalTest, RemovedFolderIsReported) {
    TempDir dir;
    std::string folder = dir.File("gone");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    std::string error;
    EXPECT_FALSE(base::SaveFileAtomic(folder + "/de.tr", OldContent, &error));
    EXPECT_FALSE(error.empty());
}

// The child saves a large file and is killed while writing: the target holds
// either the old bytes or all the new ones, never a part, and nothing of the
// save stays beside it.
TEST(SaveSurvivalTest, KilledDuringSaveLeavesTheOldOrNewFileAndNothingElse) {
    const size_t newSize = 64u << 20;
    for (int run = 0; run < 5; run++) {
        TempDir dir;
        std::string target = dir.Write("de.tr", OldContent);
        SaveAndKill(dir.Path(), "de.tr", newSize);
        struct stat st;
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        if ((size_t)st.st_size != newSize) {
            EXPECT_EQ(ReadBytes(target), OldContent) << run;
        }
        EXPECT_EQ(OtherFiles(dir.Path(), "de.tr"), 0) << run;
    }
}

// Our backup copies of name in dir, by path.
std::vector<std::string> BackupCopies(const std::string& dir, const std::string& name) {
    std::vector<std::string> copies;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind("." + name + ".backup-", 0) == 0)
                copies.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    return copies;
}

// A file with several links is rewritten in place: killed half-way, a whole
// copy of the old bytes is beside it. The next save keeps that copy and names
// it; only the copy's owner may remove it.
TEST(SaveSurvivalTest, KilledWhileRewritingAHardLinkKeepsACopyOfTheOldBytes) {
    const size_t newSize = 64u << 20;
    TempDir dir;
    std::string target = dir.Write("de.tr", OldContent);
    ASSERT_EQ(::link(target.c_str(), dir.File("other.tr").c_str()), 0);
    // Killed once the file itself grows.
    SaveAndKill(dir.Path(), "de.tr", newSize, [&](pid_t) {
        struct stat st;
        return ::stat(target.c_str(), &st) == 0 && (size_t)st.st_size > OldContent.size();
    });
    std::string now = ReadBytes(target);
    std::vector<std::string> copies = BackupCopies(dir.Path(), "de.tr");
    if (now != OldContent && now.size() != newSize) {
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), OldContent);
    }
    EXPECT_EQ(base::FindBackupCopies(target), copies);
    ASSERT_TRUE(base::SaveFileAtomic(target, "new"));
    EXPECT_EQ(ReadBytes(dir.File("other.tr")), "new");
    EXPECT_EQ(BackupCopies(dir.Path(), "de.tr"), copies);
    for (const std::string& copy : copies)
        EXPECT_EQ(ReadBytes(copy), OldContent);
}

// Killed while the copy of the old bytes is being made: whatever carries a
// backup name holds the whole old bytes, and the file itself is untouched.
TEST(SaveSurvivalTest, KilledDuringTheCopyLeavesNoCopyThatLooksWhole) {
    const std::string oldBytes(16u << 20, 'o');
    for (int run = 0; run < 8; run++) {
        TempDir dir;
        std::string target = dir.Write("de.tr", oldBytes);
        ASSERT_EQ(::link(target.c_str(), dir.File("other.tr").c_str()), 0);
        // Killed soon after the copy's file is open, a little later each run.
        SaveAndKill(dir.Path(), "de.tr", 100, [&](pid_t pid) {
            if (!WritesInto(pid, dir.Path(), "de.tr"))
                return false;
            usleep(run * 1500);
            return true;
        });
        std::string now = ReadBytes(target);
        EXPECT_TRUE(now == oldBytes || now == std::string(100, 'y')) << run;
        for (const std::string& copy : BackupCopies(dir.Path(), "de.tr"))
            EXPECT_TRUE(ReadBytes(copy) == oldBytes) << run << ": " << copy;
        // An unfinished copy under our other name goes with the next save.
        ASSERT_TRUE(base::SaveFileAtomic(target, "new")) << run;
        EXPECT_EQ(OtherFiles(dir.Path(), "de.tr"), 1 + (int)BackupCopies(dir.Path(), "de.tr").size()) << run;
    }
}

// A copy that a running save holds is not reported, nor one of another file.
TEST(SaveSurvivalTest, FindBackupCopiesListsOnlyLeftCopiesOfThisFile) {
    TempDir dir;
    std::string target = dir.Write("de.tr", OldContent);
    std::string left = dir.Write(".de.tr.backup-Ab3x9Z", OldContent);
    std::string busy = dir.Write(".de.tr.backup-Qw12er", OldContent);
    dir.Write(".other.tr.backup-Ab3x9Z", OldContent);
    dir.Write(".de.tr.backup-old", OldContent);
    int fd = open(busy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_EQ(base::FindBackupCopies(target), std::vector<std::string>{left});
    close(fd);
    EXPECT_EQ(base::FindBackupCopies(target), (std::vector<std::string>{left, busy}));
    // Through a link: the copies beside the file it leads to.
    TempDir other;
    ASSERT_EQ(::symlink(target.c_str(), other.File("de.tr").c_str()), 0);
    EXPECT_EQ(base::FindBackupCopies(other.File("de.tr")).size(), 2u);
}

// A save that was killed before this program created its files unnamed left
// one of its named files: the next save into the folder removes it, but not
// one that a running save holds, nor anyone else's.
TEST(SaveSurvivalTest, NextSaveRemovesStaleFilesOfOurOwn) {
    TempDir dir;
    std::string target = dir.Write("de.tr", OldContent);
    dir.Write(".other.tr.saving-Ab3x9Z", "stale");
    std::string busy = dir.Write(".de.tr.saving-Qw12er", "in use");
    dir.Write(".de.tr.saving-old", "not our name");
    dir.Write(".de.tr.backup-Ab3x9Z", "a whole copy: never removed unasked");
    dir.Write("de.tr.saving-Ab3x9Z", "not hidden: not ours");
    int fd = open(busy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    ASSERT_TRUE(base::SaveFileAtomic(target, "new"));
    close(fd);
    EXPECT_FALSE(base::FileExists(dir.File(".other.tr.saving-Ab3x9Z")));
    EXPECT_TRUE(base::FileExists(busy));
    EXPECT_TRUE(base::FileExists(dir.File(".de.tr.saving-old")));
    EXPECT_TRUE(base::FileExists(dir.File(".de.tr.backup-Ab3x9Z")));
    EXPECT_TRUE(base::FileExists(dir.File("de.tr.saving-Ab3x9Z")));
}

TEST(SaveSurvivalTest, HardLinksStay) {
    TempDir dir;
    std::string target = dir.Write("de.tr", OldContent);
    std::string other = dir.File("copy.tr");
    ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
    ino_t inode = Inode(target);
    for (const std::string& bytes : {std::string("shorter"), std::string(100000, 'z')}) {
        std::string error;
        ASSERT_TRUE(base::SaveFileAtomic(target, bytes, &error)) << error;
        EXPECT_EQ(ReadBytes(target), bytes);
        EXPECT_EQ(ReadBytes(other), bytes);
        EXPECT_EQ(Inode(target), inode);
        EXPECT_EQ(OtherFiles(dir.Path(), "de.tr"), 1);
    }
}

TEST(SaveSurvivalTest, FailedRewriteOfAHardLinkPutsTheOldBytesBack) {
    TempDir dir;
    std::string target = dir.Write("de.tr", OldContent);
    ASSERT_EQ(::link(target.c_str(), dir.File("copy.tr").c_str()), 0);
    for (long failAfter : {0L, 5L, 60L}) {
        base::SetWriteFaultForTesting(failAfter, ENOSPC);
        std::string error;
        EXPECT_FALSE(base::SaveFileAtomic(target, std::string(200, 'n'), &error));
        base::ClearWriteFaultForTesting();
        EXPECT_EQ(error, strerror(ENOSPC));
        EXPECT_EQ(ReadBytes(target), OldContent) << failAfter;
        EXPECT_EQ(OtherFiles(dir.Path(), "de.tr"), 1) << failAfter;
    }
}

TEST(SaveSurvivalTest, OwnerAndGroupStay) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    TempDir dir;
    std::string target = dir.Write("de.tr", OldContent);
    ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
    ASSERT_TRUE(base::SaveFileAtomic(target, "new"));
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(ReadBytes(target), "new");
}

// A user who may write another user's file, but not give a file that owner,
// saves into the file itself.
TEST(SaveSurvivalTest, AnotherUsersWritableFileKeepsItsOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to set up another user's file";
    TempDir dir;
    std::string folder = dir.File("shared");
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    std::string target = dir.Write("shared/de.tr", OldContent);
    ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    std::string error;
    EXPECT_TRUE(SaveAsUser([&](std::string& e) { return base::SaveFileAtomic(target, "new", &e); }, error)) << error;
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(OtherFiles(folder, "de.tr"), 0);
}

// A writable file in a folder where no new file can be created is saved in place.
TEST(SaveSurvivalTest, WritableFileInAFolderThatTakesNoNewFile) {
    TempDir dir;
    std::string folder = dir.File("fixed");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    std::string target = dir.Write("fixed/de.tr", OldContent);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    std::string error;
    EXPECT_TRUE(SaveAsUser([&](std::string& e) { return base::SaveFileAtomic(target, "new bytes", &e); }, error))
        << error;
    EXPECT_EQ(ReadBytes(target), "new bytes");
    EXPECT_EQ(OtherFiles(folder, "de.tr"), 0);
    // A new file there still cannot be made.
    EXPECT_FALSE(SaveAsUser([&](std::string& e) { return base::SaveFileAtomic(folder + "/new.tr", "x", &e); }, error));
    EXPECT_EQ(error, strerror(EACCES));
    ::chmod(folder.c_str(), 0755);
}

// [SECTION] Other programs' locks

namespace {

enum class LockKind { Flock, FlockShared, Fcntl, FcntlRead, Lockf, OpenFileDescription, PartOfTheFile };

// Takes a lock of this kind on path. Returns whether it was taken.
bool TakeLock(LockKind kind, const std::string& path) {
    int fd = open(path.c_str(), kind == LockKind::FcntlRead ? O_RDONLY : O_RDWR);
    if (fd < 0)
        return false;
    struct flock range = {};
    range.l_type = kind == LockKind::FcntlRead ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    switch (kind) {
    case LockKind::Flock: return flock(fd, LOCK_EX) == 0;
    case LockKind::FlockShared: return flock(fd, LOCK_SH) == 0;
    case LockKind::Fcntl:
    case LockKind::FcntlRead: return fcntl(fd, F_SETLK, &range) == 0;
    case LockKind::Lockf: return lockf(fd, F_TLOCK, 0) == 0;
    case LockKind::OpenFileDescription: return fcntl(fd, F_OFD_SETLK, &range) == 0;
    case LockKind::PartOfTheFile:
        range.l_start = 10;
        range.l_len = 5;
        return fcntl(fd, F_SETLK, &range) == 0;
    }
    return false;
}

// Another process holding a lock of this kind on path while it lives.
class LockHolder {
public:
    LockHolder(LockKind kind, const std::string& path) {
        int ready[2], stop[2];
        if (pipe(ready) != 0 || pipe(stop) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(stop[1]);
            char taken = TakeLock(kind, path) ? '1' : '0';
            (void)!write(ready[1], &taken, 1);
            (void)!read(stop[0], &taken, 1);  // until the test ends
            _exit(0);
        }
        close(ready[1]);
        close(stop[0]);
        stopFd = stop[1];
        char taken = '0';
        locked = read(ready[0], &taken, 1) == 1 && taken == '1';
        close(ready[0]);
    }
    ~LockHolder() {
        if (stopFd >= 0)
            close(stopFd);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
    bool locked = false;

private:
    pid_t pid = -1;
    int stopFd = -1;
};

}  // namespace

// A file another program holds under a lock of any kind is not written, in
// place or by replacing it; once the lock is gone it is.
TEST(SaveSurvivalTest, AnotherProgramsLockOfAnyKindRefusesTheSave) {
    const struct {
        const char* what;
        LockKind kind;
    } cases[] = {
        {"flock", LockKind::Flock},
        {"shared flock", LockKind::FlockShared},
        {"fcntl", LockKind::Fcntl},
        {"fcntl read lock", LockKind::FcntlRead},
        {"lockf", LockKind::Lockf},
        {"open file description", LockKind::OpenFileDescription},
        {"fcntl on a part of the file", LockKind::PartOfTheFile},
    };
    for (const auto& c : cases) {
        for (bool linked : {false, true}) {
            TempDir dir;
            std::string target = dir.Write("de.tr", OldContent);
            if (linked) {
                ASSERT_EQ(::link(target.c_str(), dir.File("other.tr").c_str()), 0);
            }
            {
                LockHolder holder(c.kind, target);
                ASSERT_TRUE(holder.locked) << c.what;
                std::string error;
                EXPECT_FALSE(base::SaveFileAtomic(target, "new", &error)) << c.what;
                EXPECT_EQ(error, "the file is locked by another program") << c.what;
                EXPECT_EQ(ReadBytes(target), OldContent) << c.what;
                EXPECT_EQ(OtherFiles(dir.Path(), "de.tr"), linked ? 1 : 0) << c.what;
            }
            std::string error;
            EXPECT_TRUE(base::SaveFileAtomic(target, "new", &error)) << c.what << ": " << error;
            EXPECT_EQ(ReadBytes(target), "new") << c.what;
        }
    }
}

// [SECTION] Symbolic links

// A save through a link writes the file it leads to and keeps the link, also
// when that file does not exist yet. A loop is reported and changes nothing.
TEST(SaveSurvivalTest, SymbolicLinksAreSavedThrough) {
    const struct {
        const char* what;
        std::string link, to;  // the link and what it holds
        std::string written;   // the file that gets the new bytes; "" when the save fails
    } cases[] = {
        {"live", "S1.tr", "real.tr", "real.tr"},
        {"dangling", "S3.tr", "missing.tr", "missing.tr"},
        {"dangling into a folder", "S4.tr", "sub/missing.tr", "sub/missing.tr"},
        {"dangling, through another link", "S5.tr", "S3b.tr", "missing-b.tr"},
        {"dangling into a missing folder", "S6.tr", "nowhere/x.tr", ""},
        {"looping", "L1.tr", "L2.tr", ""},
        {"looping on itself", "L3.tr", "L3.tr", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
        dir.Write("real.tr", OldContent);
        ASSERT_EQ(::symlink("missing-b.tr", dir.File("S3b.tr").c_str()), 0);
        ASSERT_EQ(::symlink("L1.tr", dir.File("L2.tr").c_str()), 0);
        ASSERT_EQ(::symlink(c.to.c_str(), dir.File(c.link).c_str()), 0);
        std::string error;
        const bool saved = base::SaveFileAtomic(dir.File(c.link), "new", &error);
        EXPECT_EQ(saved, !c.written.empty()) << c.what;
        struct stat st;
        ASSERT_EQ(::lstat(dir.File(c.link).c_str(), &st), 0) << c.what;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.what;
        if (saved) {
            EXPECT_EQ(ReadBytes(dir.File(c.written)), "new") << c.what;
        } else {
            EXPECT_FALSE(error.empty()) << c.what;
            EXPECT_EQ(ReadBytes(dir.File("real.tr")), OldContent) << c.what;
        }
        if (std::string(c.what).rfind("looping", 0) == 0) {
            EXPECT_EQ(error, strerror(ELOOP)) << c.what;
        }
    }
}

// [SECTION] A name that was to be new

// Two saves of a name that did not exist when each began: the first creates
// the file, the second does not replace it but says the name is taken.
TEST(SaveSurvivalTest, TwoSavesOfTheSameNewNameDoNotReplaceEachOther) {
    TempDir dir;
    std::string path = dir.File("new.tr");
    base::FileSaver first, second;
    ASSERT_TRUE(first.Open(path, nullptr, true));
    ASSERT_TRUE(second.Open(path, nullptr, true));
    std::string error;
    ASSERT_TRUE(first.Write("first", &error)) << error;
    EXPECT_FALSE(second.Write("second", &error));
    EXPECT_TRUE(second.NameTaken());
    EXPECT_EQ(error, strerror(EEXIST));
    EXPECT_EQ(ReadBytes(path), "first");
    EXPECT_EQ(OtherFiles(dir.Path(), "new.tr"), 0);
    // Also without asking for a new name: a save that found no file creates one.
    base::FileSaver third;
    ASSERT_TRUE(third.Open(dir.File("other.tr")));
    dir.Write("other.tr", "appeared");
    EXPECT_FALSE(third.Write("third", &error));
    EXPECT_TRUE(third.NameTaken());
    EXPECT_EQ(ReadBytes(dir.File("other.tr")), "appeared");
    // A name that must be new but holds a file is refused at once.
    base::FileSaver fourth;
    EXPECT_FALSE(fourth.Open(path, &error, true));
    EXPECT_TRUE(fourth.NameTaken());
    EXPECT_EQ(ReadBytes(path), "first");
}
