// levelcheck FILE...: reads each level file with the game's own loader and says in
// plain words what is wrong with it. Exit status 1 when any file has an error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "level_report.h"

namespace fs = std::filesystem;

namespace {

bool readBytes(const fs::path& file, std::string& bytes) {
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) return false;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, stream)) bytes.append(buffer, n);
    std::fclose(stream);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: levelcheck FILE...\n");
        return 2;
    }
    int errors = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path file = argv[i];
        std::string bytes;
        LoadedLevel loaded;
        if (!readBytes(file, bytes)) {
            std::printf("%s: cannot be read\n\n", file.c_str());
            ++errors;
            continue;
        }
        loadWithGame(file.string(), loaded);  // a file it cannot open is the report's first error
        const LevelReport report = checkLevel(file.filename().string(), bytes, loaded);
        std::fputs(report.text.c_str(), stdout);
        std::fputs("\n", stdout);
        if (report.errors > 0) ++errors;
    }
    if (errors > 0) {
        std::printf("%d of %d file(s) have errors\n", errors, argc - 1);
        return 1;
    }
    std::printf("all %d file(s) are sound\n", argc - 1);
    return 0;
}
