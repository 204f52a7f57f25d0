// SPDX-License-Identifier: GPL-3.0-or-later
// The highscore file: reading "his.dat" of any length and content into the table,
// then inserting a score and writing the table's bytes back.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/scratch_directory.h"
#include "screens/highscore_table.h"

namespace {

bool writeFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void checkNames(const HighscoreTable& table) {
    for (const HighscoreEntry& entry : table) {
        if (std::memchr(entry.name, '\0', sizeof entry.name) == nullptr) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The game reads "his.dat" relative to the working directory.
    enterScratchDirectory(argc, argv, "knoddel-fuzz-highscore");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!writeFile(HighscoreFileName, data, size)) return 0;
    HighscoreTable table;
    for (HighscoreEntry& entry : table) {
        std::memset(entry.name, 'x', sizeof entry.name);  // what was there must not show through
        entry.score = 12345;
    }
    const HighscoreFileCondition read = readHighscores(table);
    if (read != (size == HighscoreCount * HighscoreRecordSize ? HighscoreFileCondition::Whole
                                                              : HighscoreFileCondition::Damaged))
        __builtin_trap();
    checkNames(table);

    // What the table writes is what it reads back.
    const HighscoreFileBytes bytes = highscoreFileBytes(table);
    if (!writeFile(HighscoreFileName, bytes.data(), bytes.size())) return 0;
    HighscoreTable again;
    if (readHighscores(again) != HighscoreFileCondition::Whole) __builtin_trap();
    if (highscoreFileBytes(again) != bytes) __builtin_trap();

    // A score taken from the file's last bytes, entered under the name of its first.
    std::int32_t score = 0;
    if (size >= 4) std::memcpy(&score, data + size - 4, 4);
    const bool reaches = reachesHighscores(table, score);
    insertHighscore(table, reinterpret_cast<const char*>(bytes.data()), score);
    checkNames(table);
    bool found = false;
    for (const HighscoreEntry& entry : table) found = found || entry.score == score;
    if (reaches && !found) __builtin_trap();
    return 0;
}
