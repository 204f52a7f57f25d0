// SPDX-License-Identifier: GPL-3.0-or-later
// levelcheck FILE...: reads each level file with the game's own level reader and
// says in plain words what is wrong with it. Exit status 1 when any file has an error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "level_report.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: levelcheck FILE...\n");
        return 2;
    }
    int errors = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path file = argv[i];
        std::string bytes;
        const platform::FileReading reading = platform::readRegularFile(file.c_str(), bytes, LevelFileLimit);
        if (reading != platform::FileReading::Read) {
            std::printf("%s: %s\n\n", file.c_str(), platform::describe(reading, LevelFileLimit).c_str());
            ++errors;
            continue;
        }
        const LevelReport report = checkLevel(file.filename().string(), bytes);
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
