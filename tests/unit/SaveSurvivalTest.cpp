// What a save survives and keeps: a full disk, a vanished folder, the process
// being killed half-way, hard links, owner and group, a folder that takes no
// new file. In every case the file that was there before stays whole.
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

// A file with several links is rewritten in place: killed half-way, a whole
// copy of the old bytes is beside it; the next save removes that copy.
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
    if (now != OldContent && now.size() != newSize) {
        std::string copy;
        if (DIR* d = opendir(dir.Path().c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name).rfind(".de.tr.backup-", 0) == 0)
                    copy = ReadBytes(dir.File(e->d_name));
            closedir(d);
        }
        EXPECT_EQ(copy, OldContent);
    }
    ASSERT_TRUE(base::SaveFileAtomic(target, "new"));
    EXPECT_EQ(ReadBytes(dir.File("other.tr")), "new");
    EXPECT_EQ(OtherFiles(dir.Path(), "de.tr"), 1);  // other.tr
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
    dir.Write("de.tr.saving-Ab3x9Z", "not hidden: not ours");
    int fd = open(busy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    ASSERT_TRUE(base::SaveFileAtomic(target, "new"));
    close(fd);
    EXPECT_FALSE(base::FileExists(dir.File(".other.tr.saving-Ab3x9Z")));
    EXPECT_TRUE(base::FileExists(busy));
    EXPECT_TRUE(base::FileExists(dir.File(".de.tr.saving-old")));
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
