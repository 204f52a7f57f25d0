// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/highscore_table.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "shell/report.h"

namespace {

// Taken from the record's own field, so copyName accepts only arrays of exactly that size and its
// bound follows the struct.
constexpr std::size_t NameBytes = sizeof(HighscoreEntry::name);

// Copies a name as a string: up to its zero byte, at most 31 characters, the rest of
// the field zero.
void copyName(char (&target)[NameBytes], const char* source) {
    std::memset(target, 0, NameBytes);
    // A null source leaves an empty name, because the field is already cleared.
    if (source == nullptr) return;
    for (std::size_t i = 0; i + 1 < NameBytes && source[i] != '\0'; ++i) target[i] = source[i];
}

constexpr const char* UnreadableText = "Fehler beim Lesen der histore";
constexpr const char* DamagedText = "Die histore ist besch\xE4" "digt, sie wird als his.dat.damaged aufbewahrt";
constexpr const char* SaveFailedText = "Fehler beim Schreiben der histore";
// 5 records of 36 bytes make 180, the one size that counts as whole.
constexpr std::size_t TableBytes = HighscoreCount * HighscoreRecordSize;
// A damaged file is kept whole before it is replaced; one larger than this is not
// replaced at all.
constexpr std::size_t LargestKeptFile = 1u << 20;

HighscoreFileCondition conditionOf(const platform::FileContents& contents) {
    switch (contents.outcome) {
        case platform::ReadOutcome::Missing: return HighscoreFileCondition::Missing;
        case platform::ReadOutcome::NotReadable: return HighscoreFileCondition::Unreadable;
        case platform::ReadOutcome::Read: break;
    }
    return contents.bytes.size() == TableBytes && !contents.cut ? HighscoreFileCondition::Whole
                                                                 : HighscoreFileCondition::Damaged;
}

// A missing or unreadable file returns before the table is touched, so the entries in memory
// survive. A damaged one still fills it: with 100 bytes, records 0 and 1 end at 36 and 72 and are
// read, while record 2 would end at 108, so it and the two after it become empty.
HighscoreFileCondition readInto(HighscoreTable& table, const platform::FileContents& contents) {
    const HighscoreFileCondition condition = conditionOf(contents);
    if (condition == HighscoreFileCondition::Missing || condition == HighscoreFileCondition::Unreadable)
        return condition;
    const auto* bytes = reinterpret_cast<const unsigned char*>(contents.bytes.data());
    for (int i = 0; i < HighscoreCount; ++i) {
        const std::size_t end = static_cast<std::size_t>(i + 1) * HighscoreRecordSize;
        if (end > contents.bytes.size()) {
            table[i] = HighscoreEntry{};  // a record cut short counts as empty
            continue;
        }
        const HighscoreEntry record = decodeHighscoreRecord(bytes + end - HighscoreRecordSize);
        copyName(table[i].name, record.name);
        table[i].score = record.score;
    }
    return condition;
}

// One flag covers both faults, so a damaged file that later turns unreadable raises no second
// message. A missing or whole file clears it.
void reportOnce(HighscoreFileCondition condition, bool& faultReported) {
    const bool fault = condition == HighscoreFileCondition::Damaged || condition == HighscoreFileCondition::Unreadable;
    if (fault && !faultReported)
        reportError(condition == HighscoreFileCondition::Damaged ? DamagedText : UnreadableText);
    faultReported = fault;
}

}  // namespace

HighscoreFileCondition readHighscores(HighscoreTable& table, const char* path) {
    return readInto(table, platform::readRegularFile(path, LargestKeptFile));
}

void loadHighscores(HighscoreTable& table, const char* path, bool& faultReported) {
    reportOnce(readHighscores(table, path), faultReported);
}

bool addHighscore(HighscoreTable& table, const char* name, std::int32_t score, const char* path, bool& faultReported) {
    // The player's own data folder may not exist before the first save.
    const std::filesystem::path folder = std::filesystem::path(platform::nativePath(path)).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);

    // Held until the function returns, so the second read, the backup and the write all fall
    // within its lifetime.
    const platform::FileLock lock(path);
    const platform::FileContents contents = platform::readRegularFile(path, LargestKeptFile);
    // What another copy saved since the list was read is in the file now.
    const HighscoreFileCondition condition = readInto(table, contents);
    reportOnce(condition, faultReported);
    // Inserting comes before the failure exits below, which is why the entry is in memory even
    // when nothing can be written.
    insertHighscore(table, name, score);
    if (condition == HighscoreFileCondition::Unreadable) return reportError(SaveFailedText);
    if (condition == HighscoreFileCondition::Damaged) {
        // The backup must succeed before saveHighscores replaces the original. Contents marked as
        // cut are not the whole file, so no copy is made from them and the original stays.
        const std::string kept = platform::nativePath(path) + ".damaged";
        if (contents.cut || !platform::replaceFile(kept.c_str(), contents.bytes.data(), contents.bytes.size()))
            return reportError(SaveFailedText);
    }
    if (!saveHighscores(table, path)) return false;
    // reportOnce may have set the flag for the damaged file just replaced; clearing it lets a
    // later fault be reported again.
    faultReported = false;
    return true;
}

// Relies on the table being sorted best first, so the last entry is the lowest. An equal score
// qualifies, matching the comparison in insertHighscore.
bool reachesHighscores(const HighscoreTable& table, std::int32_t score) {
    return score != 0 && score >= table[HighscoreCount - 1].score;
}

// Needs a table sorted best first and keeps it so. Inserting 40 into 50, 40, 30, 20, 10 gives 50,
// new 40, old 40, 30, 20; the 10 is left in carried and dropped. A score below every entry changes
// nothing.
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
        // Copying through a fresh entry keeps leftovers behind a name's zero byte out of the file,
        // so equal tables give equal bytes.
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
    if (!platform::replaceFile(path, bytes.data(), bytes.size())) return reportError(SaveFailedText);
    return true;
}
