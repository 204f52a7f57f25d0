#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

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

bool replaceFile(const char* gamePath, const void* data, std::size_t size) {
    if (!gamePath || (!data && size > 0)) return false;
    const std::string path = nativePath(gamePath);
    const std::string temporary = path + ".tmp";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) return false;

    bool ok = true;
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (ok && written < size) {
        const ssize_t n = ::write(descriptor, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename makes it the file.
    if (ok && ::fsync(descriptor) != 0) ok = false;
    if (::close(descriptor) != 0) ok = false;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

bool readWholeFile(const char* gamePath, std::string& out, std::size_t limit) {
    out.clear();
    std::FILE* in = openFile(gamePath, "rb");
    if (!in) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n == 0) break;
        if (out.size() + n > limit) {
            ok = false;
            break;
        }
        out.append(buffer, n);
    }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    if (!ok) out.clear();
    return ok;
}

}  // namespace platform
