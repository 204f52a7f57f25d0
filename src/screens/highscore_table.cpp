#include "screens/highscore_table.h"

#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "play/game_file.h"
#include "shell/report.h"

namespace {

constexpr std::size_t NameBytes = sizeof(HighscoreEntry::name);

// Copies a name as a string: up to its zero byte, at most 31 characters, the rest of
// the field zero.
void copyName(char (&target)[NameBytes], const char* source) {
    std::memset(target, 0, NameBytes);
    if (source == nullptr) return;
    for (std::size_t i = 0; i + 1 < NameBytes && source[i] != '\0'; ++i) target[i] = source[i];
}

}  // namespace

bool readHighscores(HighscoreTable& table, GameFile& file, const char* path) {
    // A folder of that name opens on some systems but holds no table.
    std::error_code ignored;
    if (std::filesystem::is_directory(platform::nativePath(path), ignored)) return false;
    // Binary: the records hold any byte, and a file is the same on every platform.
    if (!file.open(path, "rb")) return false;
    for (HighscoreEntry& entry : table) {
        HighscoreEntry record;
        if (file.readRecord(record) == 1) {
            copyName(entry.name, record.name);
            entry.score = record.score;
        } else {
            entry = HighscoreEntry{};  // a record cut short counts as empty
        }
    }
    file.close();
    return true;
}

bool reachesHighscores(const HighscoreTable& table, std::int32_t score) {
    return score != 0 && score >= table[HighscoreCount - 1].score;
}

void insertHighscore(HighscoreTable& table, const char* name, std::int32_t score) {
    HighscoreEntry carried;
    copyName(carried.name, name);
    carried.score = score;
    // The carried entry changes places with every entry it beats or equals, so the
    // newer of two equal scores stands higher and the rest move down one place.
    for (HighscoreEntry& entry : table) {
        if (entry.score <= carried.score) {
            HighscoreEntry lower;
            copyName(lower.name, entry.name);
            lower.score = entry.score;
            copyName(entry.name, carried.name);
            entry.score = carried.score;
            carried = lower;
        }
    }
}

HighscoreFileBytes highscoreFileBytes(const HighscoreTable& table) {
    HighscoreFileBytes bytes{};
    unsigned char* record = bytes.data();
    for (const HighscoreEntry& entry : table) {
        HighscoreEntry clean;
        copyName(clean.name, entry.name);
        clean.score = entry.score;
        encodeHighscoreRecord(clean, record);
        record += HighscoreRecordSize;
    }
    return bytes;
}

bool saveHighscores(const HighscoreTable& table, const char* path) {
    const HighscoreFileBytes bytes = highscoreFileBytes(table);
    // The player's own data folder may not exist before the first save.
    const std::filesystem::path folder = std::filesystem::path(platform::nativePath(path)).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    if (!platform::replaceFile(path, bytes.data(), bytes.size()))
        return reportError("Fehler beim Schreiben der histore");
    return true;
}
