// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace platform {

// Turns game paths into native ones, then opens, reads or names files by them. Both openFile and
// fullPath start with nativePath, which makes a null path an empty string. The readWholeFile forms
// share one loop over openFile, the shorter one dropping the reason for a failure.
std::string nativePath(const char* gamePath) {
    std::string path = gamePath ? gamePath : "";
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::FILE* openFile(const char* gamePath, const char* mode) {
    if (!gamePath || !mode) return nullptr;
    return std::fopen(nativePath(gamePath).c_str(), mode);
}

bool readWholeFile(const char* gamePath, std::string& out, std::size_t limit) {
    std::string failure;
    return readWholeFile(gamePath, out, failure, limit);
}

bool readWholeFile(const char* gamePath, std::string& out, std::string& failure, std::size_t limit) {
    out.clear();
    failure.clear();
    // openFile refuses a null path without setting errno, so an old value would give a false
    // reason.
    errno = 0;
    std::FILE* in = openFile(gamePath, "rb");
    if (!in) {
        failure = errno != 0 ? std::strerror(errno) : "cannot be opened";
        return false;
    }
    char buffer[65536];
    for (;;) {
        errno = 0;
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n == 0) break;
        // Tested before appending: exactly limit bytes pass, one more fails.
        if (out.size() + n > limit) {
            failure = "larger than " + std::to_string(limit) + " bytes";
            break;
        }
        out.append(buffer, n);
    }
    // fread returns 0 at the end and on an error alike; ferror tells them apart.
    if (failure.empty() && std::ferror(in)) failure = errno != 0 ? std::strerror(errno) : "cannot be read";
    std::fclose(in);
    if (!failure.empty()) out.clear();
    return failure.empty();
}

std::string fullPath(const char* gamePath) {
    const std::filesystem::path path = nativePath(gamePath);
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    // Dots are resolved in the text alone, so links are not followed.
    return (failed ? path : full).lexically_normal().string();
}

}  // namespace platform
