// What a save survives: a full disk, a vanished folder, and the process being
// killed half-way. In every case the file that was there before stays whole.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <string>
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
    std::string target = dir.Write("DE-DE.UTF-8.tr", OldContent);
    std::string error;
    EXPECT_FALSE(base::SaveFileAtomic(target, std::string(256 * 1024, 'x'), &error));
    EXPECT_NE(error.find("No space"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(target), OldContent);
    EXPECT_EQ(OtherFiles(dir.Path(), "DE-DE.UTF-8.tr"), 0);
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
// either the old bytes or all the new ones, never a part.
TEST(SaveSurvivalTest, KilledDuringSaveLeavesOldOrNewFileWhole) {
    TempDir dir;
    std::string target = dir.Write("de.tr", OldContent);
    const size_t newSize = 256u << 20;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        base::SaveFileAtomic(target, std::string(newSize, 'y'));
        _exit(0);
    }
    // Kill as soon as the temporary file shows up, that is, mid-write.
    for (int i = 0; i < 20000 && OtherFiles(dir.Path(), "de.tr") == 0; i++)
        usleep(100);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    if ((size_t)st.st_size == newSize)
        SUCCEED() << "the save finished before the kill";
    else
        EXPECT_EQ(ReadBytes(target), OldContent);
}
