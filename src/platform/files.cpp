#include "platform/files.h"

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
