// SPDX-License-Identifier: GPL-3.0-or-later
// Saving, reading and finding the program on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/files.h"

namespace platform {

namespace {

// The file a path names in the end: a symbolic link (or a chain of them) is followed,
// so that saving writes through the link instead of putting a plain file in its place.
std::string finalTarget(const std::string& path) {
    std::filesystem::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code failed;
        if (!std::filesystem::is_symlink(current, failed)) break;
        const std::filesystem::path target = std::filesystem::read_symlink(current, failed);
        if (failed) break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// "his.dat" is saved through "his.dat.tmp-" and six letters of mkstemp's choice.
std::string temporaryPrefix(const std::string& path) { return path + ".tmp-"; }
constexpr std::size_t TemporaryLetters = 6;

bool writeAll(int descriptor, const void* data, std::size_t size, off_t at) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::pwrite(descriptor, bytes + written, size - written, at + static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void closeKeepingErrno(int descriptor) {
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
}

// A new temporary file beside path, made only if its name was free, and locked for as
// long as it is open so that no other save clears it as stale. -1 with errno set.
int makeTemporary(const std::string& path, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string pattern = temporaryPrefix(path) + std::string(TemporaryLetters, 'X');
        const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor < 0) return -1;
        struct stat made {};
        // A save that cleared it between its making and its lock unlinked it: try again.
        if (::flock(descriptor, LOCK_EX) == 0 && ::fstat(descriptor, &made) == 0 && made.st_nlink > 0) {
            name = pattern;
            return descriptor;
        }
        ::close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

// Temporary files of path's pattern that no save holds open (a save that was killed
// left them) are removed; links and anything but regular files are left alone.
void clearStaleTemporaries(const std::string& path, const std::string& own) {
    const std::string folder = folderOf(path);
    const std::string ownName = std::filesystem::path(own).filename().string();
    const std::string prefix = std::filesystem::path(temporaryPrefix(path)).filename().string();
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + TemporaryLetters || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name == ownName) continue;
        const std::string file = folder + "/" + name;
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) continue;
        struct stat held {}, named {};
        if (::fstat(descriptor, &held) == 0 && S_ISREG(held.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(file.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            ::unlink(file.c_str());
        }
        ::close(descriptor);
    }
    ::closedir(listing);
}

mode_t newFileMode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// The folder takes no new file, but the file itself may be written: the new bytes go
// over the old ones in one write and the file is cut to their length only after, so
// a save killed half-way leaves the old table or the new one, never an empty file. A
// write that stops short (a full disk) puts back the old bytes it had covered.
bool writeInPlace(const std::string& path, const void* data, std::size_t size) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat file {};
    if (::fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(descriptor);
        return false;
    }
    const std::size_t oldSize = static_cast<std::size_t>(file.st_size);
    std::string old(size < oldSize ? size : oldSize, '\0');
    bool ok = ::pread(descriptor, old.data(), old.size(), 0) == static_cast<ssize_t>(old.size());
    if (ok && !writeAll(descriptor, data, size, 0)) {
        ok = false;
        if (writeAll(descriptor, old.data(), old.size(), 0) && oldSize < size) {
            [[maybe_unused]] const int cut = ::ftruncate(descriptor, static_cast<off_t>(oldSize));
        }
    }
    if (ok && oldSize > size) ok = ::ftruncate(descriptor, static_cast<off_t>(size)) == 0;
    if (ok) ok = ::fsync(descriptor) == 0;
    if (::close(descriptor) != 0) ok = false;
    return ok;
}

void syncFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

bool replaceFile(const char* gamePath, const void* data, std::size_t size) {
    if (!gamePath || (!data && size > 0)) return false;
    const std::string path = finalTarget(nativePath(gamePath));
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    // Only a plain file is replaced: a device or a FIFO behind the name stays itself.
    if (exists && !S_ISREG(old.st_mode)) return false;
    // A file the player may not write is refused, as a plain open for writing would be.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;

    std::string temporary;
    const int descriptor = makeTemporary(path, temporary);
    if (descriptor < 0) {
        if (errno != EACCES && errno != EPERM && errno != EROFS) return false;
        return exists && writeInPlace(path, data, size);
    }
    clearStaleTemporaries(path, temporary);
    // The file keeps its permissions and, where the saver may give it, its owner.
    if (exists) {
        [[maybe_unused]] const int given = ::fchown(descriptor, old.st_uid, old.st_gid);
        ::fchmod(descriptor, old.st_mode & 07777);
    } else {
        ::fchmod(descriptor, newFileMode());
    }
    // The data must be on disk before a rename makes it the file.
    bool ok = writeAll(descriptor, data, size, 0) && ::fsync(descriptor) == 0;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    if (::close(descriptor) != 0) ok = false;
    if (ok) syncFolder(folderOf(path));
    return ok;
}

FileContents readRegularFile(const char* gamePath, std::size_t limit) {
    FileContents contents;
    const std::string path = nativePath(gamePath);
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        contents.outcome = errno == ENOENT || errno == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::NotReadable;
        return contents;
    }
    contents.outcome = ReadOutcome::NotReadable;
    // Not even opened unless it is a plain file: opening a device may act on it.
    if (!S_ISREG(named.st_mode)) return contents;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return contents;
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        return contents;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        const std::size_t room = limit - contents.bytes.size();
        contents.bytes.append(buffer, static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room);
        if (static_cast<std::size_t>(n) > room) {
            contents.cut = true;
            break;
        }
    }
    closeKeepingErrno(descriptor);
    if (!ok) {
        contents.bytes.clear();
        return contents;
    }
    contents.outcome = ReadOutcome::Read;
    return contents;
}

FileLock::FileLock(const char* gamePath) {
    const std::string path = finalTarget(nativePath(gamePath));
    // The folder, not the file: the file is replaced by a rename, the folder stays.
    int descriptor = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return;
    int locked;
    do locked = ::flock(descriptor, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(descriptor);
        return;
    }
    handle_ = descriptor;
}

FileLock::~FileLock() {
    if (held()) ::close(static_cast<int>(handle_));
}

std::filesystem::path programDirectory() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path userDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return {};
    return std::filesystem::path(home) / ".local" / "share";
}

bool mayWriteInto(const std::filesystem::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

}  // namespace platform
