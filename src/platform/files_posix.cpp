// Saving and finding the program on Linux and other POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Writes everything and syncs it; closes the descriptor in any case.
bool writeAndClose(int descriptor, const void* data, std::size_t size) {
    bool ok = true;
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (ok && written < size) {
        const ssize_t n = ::write(descriptor, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += static_cast<std::size_t>(n);
    }
    // The data must be on disk before a rename makes it the file.
    if (ok && ::fsync(descriptor) != 0) ok = false;
    if (::close(descriptor) != 0) ok = false;
    return ok;
}

}  // namespace

bool replaceFile(const char* gamePath, const void* data, std::size_t size) {
    if (!gamePath || (!data && size > 0)) return false;
    const std::string path = finalTarget(nativePath(gamePath));
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // A file the player may not write is refused, as a plain open for writing would be.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;

    const std::string temporary = path + ".tmp";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        // The folder takes no new file (it is read-only), but the file itself may be
        // writable: then it is written in place.
        if (errno != EACCES && errno != EPERM && errno != EROFS) return false;
        const int inPlace = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return inPlace >= 0 && writeAndClose(inPlace, data, size);
    }
    if (exists) ::fchmod(descriptor, old.st_mode & 07777);  // the file keeps its permissions
    bool ok = writeAndClose(descriptor, data, size);
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(temporary.c_str());
    return ok;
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
