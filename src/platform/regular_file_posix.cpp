// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a regular file on POSIX systems: the path is looked at before it is
// opened, and opened without blocking, so a FIFO or a device is never waited on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

FileReading readOpen(int descriptor, std::string& out, std::size_t limit) {
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0) return FileReading::Unreadable;
    if (!S_ISREG(opened.st_mode)) return FileReading::NotRegular;
    if (static_cast<unsigned long long>(opened.st_size) > limit) return FileReading::TooLarge;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileReading::Unreadable;
        if (n == 0) return FileReading::Read;
        // A file that grows while it is read is held to the same limit.
        if (out.size() + static_cast<std::size_t>(n) > limit) return FileReading::TooLarge;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

FileReading readRegularFile(const char* gamePath, std::string& out, std::size_t limit) {
    out.clear();
    if (!gamePath || !*gamePath) return FileReading::Missing;
    const std::string path = nativePath(gamePath);
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) return errno == ENOENT || errno == ENOTDIR ? FileReading::Missing : FileReading::Unreadable;
    if (!S_ISREG(named.st_mode)) return FileReading::NotRegular;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return errno == ENOENT ? FileReading::Missing : FileReading::Unreadable;
    const FileReading result = readOpen(descriptor, out, limit);
    ::close(descriptor);
    if (result != FileReading::Read) out.clear();
    return result;
}

}  // namespace platform
