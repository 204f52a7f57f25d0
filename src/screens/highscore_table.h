// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five best scores and their file "his.dat": five 36-byte records, best first,
// names zero-terminated in 32 bytes, scores little-endian.
#include <array>
#include <cstdint>

#include "play/highscore_entry.h"

using HighscoreTable = HighscoreEntry[HighscoreCount];
using HighscoreFileBytes = std::array<unsigned char, HighscoreCount * HighscoreRecordSize>;

// Shown under "Internet-Highscore unter" on the list; the build setting
// KNODDEL_HIGHSCORE_URL names the site that takes the codes.
#ifndef KNODDEL_HIGHSCORE_URL
#define KNODDEL_HIGHSCORE_URL "knoddel.example.org/highscore"
#endif
constexpr const char* HighscoreWebAddress = KNODDEL_HIGHSCORE_URL;

enum class HighscoreFileCondition {
    Missing,     // no file: the first save makes it
    Whole,       // the 180 bytes of five records
    Damaged,     // shorter or longer: read as far as it holds whole records
    Unreadable,  // there, but not to be read (no permission, a FIFO, a device, a folder)
};

// Reads the highscore file into the table. A missing or unreadable file leaves the
// table as it is; records the file does not hold whole become empty entries; bytes
// past the fifth record are not read.
HighscoreFileCondition readHighscores(HighscoreTable& table, const char* path = HighscoreFileName);

// The table as the list reads it: a damaged or unreadable file is reported once, until
// a whole one (or none) is read again.
void loadHighscores(HighscoreTable& table, const char* path, bool& faultReported);

// Inserts (name, score) and saves, holding other copies of the game off the file
// meanwhile: the file is read again under the lock, so an entry another copy saved
// since the list was read stays. A file that cannot be read is never overwritten, and
// a damaged one is kept as his.dat.damaged before the new table replaces it; where
// either fails, "Fehler beim Schreiben der histore" is reported and the new entry
// stays in the table in memory.
bool addHighscore(HighscoreTable& table, const char* name, std::int32_t score, const char* path, bool& faultReported);

// A score reaches the table when it is not 0 and not below the lowest entry.
bool reachesHighscores(const HighscoreTable& table, std::int32_t score);

// Puts (name, score) above every entry with the same or a lower score; the last
// entry falls out. The name is cut at 31 characters.
void insertHighscore(HighscoreTable& table, const char* name, std::int32_t score);

// The file's bytes for the table; the bytes after each name's zero byte are zero.
HighscoreFileBytes highscoreFileBytes(const HighscoreTable& table);

// Writes the table so that the old file survives any failure on the way. On failure
// reports "Fehler beim Schreiben der histore" and returns false.
bool saveHighscores(const HighscoreTable& table, const char* path = HighscoreFileName);
