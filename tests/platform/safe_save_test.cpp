// SPDX-License-Identifier: GPL-3.0-or-later
// Saving over a file without losing it, and reading only what is a file: planted
// links, stale temporary files, devices and FIFOs in the file's place, a save in a
// folder that takes no new file, a disk that fills up, and a file locked between two
// processes.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

bool superUser() { return ::geteuid() == 0; }

struct ChildOptions {
    bool asPlayer = false;       // under the super-user: as "nobody", whom permissions bind
    rlim_t fileSizeLimit = RLIM_INFINITY;  // writes past it fail with EFBIG, as on a full disk
};

// Runs body in a child process; its result comes back as the exit status (1 true,
// 0 false, -1 when the child did not get that far).
int inChild(const std::function<bool()>& body, const ChildOptions& options = {}) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (options.asPlayer && superUser()) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                ::_exit(99);
        }
        if (options.fileSizeLimit != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(99);
        }
        ::_exit(body() ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 1 ? 1 : WEXITSTATUS(status) == 0 ? 0 : -1;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool replace(const fs::path& file, const std::string& bytes) {
    return platform::replaceFile(file.c_str(), bytes.data(), bytes.size());
}

const std::string OldTable = std::string(180, 'o');
const std::string NewTable = std::string(180, 'n');

}  // namespace

// A save that fails half-way (the disk is full after 100 bytes) leaves the old file
// as it was and nothing beside it.
TEST(SafeSave, FailedReplaceKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    dir.write("his.dat", OldTable);
    ChildOptions full;
    full.fileSizeLimit = 100;
    EXPECT_EQ(inChild([&] { return replace(dir / "his.dat", NewTable); }, full), 0);
    EXPECT_EQ(readFile(dir / "his.dat"), OldTable);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"his.dat"});
    EXPECT_FALSE(replace(dir / "no" / "such" / "dir.dat", "x"));
}

// A link planted where a fixed temporary name would be: the save must not write
// through it into the file it points at.
TEST(SafeSave, APlantedLinkBesideTheFileIsNotWrittenThrough) {
    TempDir dir;
    dir.write("his.dat", OldTable);
    dir.write("victim.txt", "keep me");
    for (const char* planted : {"his.dat.tmp", "his.dat.new", "his.dat~"}) fs::create_symlink("victim.txt", dir / planted);
    ASSERT_TRUE(replace(dir / "his.dat", NewTable));
    EXPECT_EQ(readFile(dir / "his.dat"), NewTable);
    EXPECT_EQ(readFile(dir / "victim.txt"), "keep me");
    for (const char* planted : {"his.dat.tmp", "his.dat.new", "his.dat~"}) EXPECT_TRUE(fs::is_symlink(dir / planted));
}

// Temporary files that a killed save left behind go with the next save of the same
// file; one another save holds open, other files' and anything that is no plain file
// of that pattern stay.
TEST(SafeSave, StaleTemporaryFilesOfTheSameFileAreCleared) {
    TempDir dir;
    dir.write("his.dat", OldTable);
    dir.write("his.dat.tmp-k1lled", "left by a killed save");
    dir.write("his.dat.tmp-h0ld3n", "another save is writing this");
    dir.write("other.dat.tmp-k1lled", "another file's");
    dir.write("his.dat.tmp-short", "not the pattern");
    dir.write("target.txt", "keep me");
    fs::create_symlink("target.txt", dir / "his.dat.tmp-l1nked");
    const int held = ::open((dir / "his.dat.tmp-h0ld3n").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(replace(dir / "his.dat", NewTable));
    ::close(held);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"his.dat", "his.dat.tmp-h0ld3n", "his.dat.tmp-l1nked",
                                                             "his.dat.tmp-short", "other.dat.tmp-k1lled", "target.txt"}));
    EXPECT_EQ(readFile(dir / "target.txt"), "keep me");
    EXPECT_EQ(readFile(dir / "his.dat"), NewTable);
}

// Only a regular file is replaced: a FIFO, a device and links to them stay what they
// are and the save says it failed. (A device node can be made only by the super-user.)
TEST(SafeSave, OnlyARegularFileIsReplaced) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_symlink("pipe", dir / "link-to-pipe");
    const bool devices = superUser() && ::mknod((dir / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
    if (devices) fs::create_symlink("zero", dir / "link-to-zero");
    std::vector<std::string> targets = {"pipe", "link-to-pipe"};
    if (devices) targets.insert(targets.end(), {"zero", "link-to-zero"});
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(replace(dir / target, NewTable));
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-pipe"));
    if (devices) {
        EXPECT_TRUE(fs::is_character_file(dir / "zero"));
        EXPECT_TRUE(fs::is_symlink(dir / "link-to-zero"));
    }
    std::vector<std::string> left = {"link-to-pipe", "pipe"};
    if (devices) left = {"link-to-pipe", "link-to-zero", "pipe", "zero"};
    EXPECT_EQ(namesIn(dir.path()), left) << "no temporary file is left";
}

// A folder the player may not write, with a table the player may: the save goes into
// the file itself. It keeps the file (the same inode), cuts a longer old file to the
// new length, and when the write fails at once, or after a part, the old bytes stay
// whole: the file is never cut first.
TEST(SafeSave, InPlaceSaveWritesOverTheOldBytesAndCutsOnlyAfter) {
    const struct {
        const char* name;
        std::string old;
        rlim_t limit;
        bool saved;
    } cases[] = {
        {"same length", OldTable, RLIM_INFINITY, true},
        {"longer old file", std::string(300, 'o'), RLIM_INFINITY, true},
        {"no byte can be written", OldTable, 0, false},
        {"only a part can be written", OldTable, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("his.dat", c.old);
        fs::permissions(dir / "his.dat", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                             ~fs::perms::others_exec);
        if (superUser()) {
            // Root's folder, open to all but writable by root alone.
            fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
        } else {
            fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        }
        const auto inode = [&] {
            struct stat file {};
            ::stat((dir / "his.dat").c_str(), &file);
            return file.st_ino;
        };
        const auto before = inode();
        ChildOptions player;
        player.asPlayer = true;
        player.fileSizeLimit = c.limit;
        EXPECT_EQ(inChild([&] { return replace(dir / "his.dat", NewTable); }, player), c.saved ? 1 : 0);
        fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(readFile(dir / "his.dat"), c.saved ? NewTable : c.old);
        EXPECT_EQ(inode(), before);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"his.dat"});
    }
}

// What the reader opens: a plain file; a FIFO (which would block an open or a read
// for good), a device, a folder and a file the player may not read are refused at
// once; a missing file is told apart.
TEST(SafeSave, ReadingTakesOnlyRegularFilesAndNeverBlocks) {
    TempDir dir;
    dir.write("table", "abcdef");
    dir.write("secret", "hidden");
    fs::permissions(dir / "secret", fs::perms::owner_write);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("table", dir / "link");
    const struct {
        std::string name;
        platform::ReadOutcome outcome;
        std::string bytes;
    } cases[] = {
        {"table", platform::ReadOutcome::Read, "abcdef"},
        {"link", platform::ReadOutcome::Read, "abcdef"},
        {"missing", platform::ReadOutcome::Missing, ""},
        {"missing/inside", platform::ReadOutcome::Missing, ""},
        {"pipe", platform::ReadOutcome::NotReadable, ""},
        {"folder", platform::ReadOutcome::NotReadable, ""},
        {"/dev/zero", platform::ReadOutcome::NotReadable, ""},
        {"secret", platform::ReadOutcome::NotReadable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.name[0] == '/' ? fs::path(c.name) : dir / c.name;
        // As a player, so that the file without read permission binds.
        const int matched = inChild(
            [&] {
                const platform::FileContents contents = platform::readRegularFile(file.c_str(), 1000);
                return contents.outcome == c.outcome && contents.bytes == c.bytes && !contents.cut;
            },
            ChildOptions{true});
        EXPECT_EQ(matched, 1);
    }
    const platform::FileContents cut = platform::readRegularFile((dir / "table").c_str(), 4);
    EXPECT_EQ(cut.bytes, "abcd");
    EXPECT_TRUE(cut.cut);
}

// While one process holds the lock of a file, another one waits for it: the second
// process's mark lands after the first one's two marks, every time.
TEST(SafeSave, TheLockKeepsASecondProcessOutUntilTheFirstLetsGo) {
    TempDir dir;
    const fs::path table = dir / "his.dat";
    const fs::path log = dir / "log";
    const auto mark = [&](char what) {
        const int out = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        const bool written = out >= 0 && ::write(out, &what, 1) == 1;
        if (out >= 0) ::close(out);
        return written;
    };
    for (int round = 0; round < 20; ++round) {
        fs::remove(log);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t first = ::fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            const platform::FileLock lock(table.c_str());
            mark('a');
            char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(2);
            // The second process is started and asks for the lock while this one holds it.
            ::usleep(20000);
            mark('b');
            ::_exit(lock.held() ? 0 : 3);
        }
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        const int second = inChild([&] {
            const platform::FileLock lock(table.c_str());
            return lock.held() && mark('c');
        });
        int status = 0;
        ::waitpid(first, &status, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(second, 1);
        ASSERT_EQ(readFile(log), "abc") << "round " << round;
    }
    EXPECT_FALSE(fs::exists(table)) << "locking makes no file";
}
