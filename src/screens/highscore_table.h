#pragma once
// The five best scores and their file "his.dat": five 36-byte records, best first,
// names zero-terminated in 32 bytes, scores little-endian.
#include <array>
#include <cstdint>

#include "play/highscore_entry.h"

class GameFile;

using HighscoreTable = HighscoreEntry[HighscoreCount];
using HighscoreFileBytes = std::array<unsigned char, HighscoreCount * HighscoreRecordSize>;

// Shown under "Internet-Highscore unter" on the list; the build setting
// KNODDEL_HIGHSCORE_URL names the site that takes the codes.
#ifndef KNODDEL_HIGHSCORE_URL
#define KNODDEL_HIGHSCORE_URL "knoddel.example.org/highscore"
#endif
constexpr const char* HighscoreWebAddress = KNODDEL_HIGHSCORE_URL;

// Reads the highscore file into the table. A file that does not open leaves the table
// as it is; records the file does not hold whole become empty entries; bytes past the
// fifth record are not read. Returns true when the file opened.
bool readHighscores(HighscoreTable& table, GameFile& file, const char* path = HighscoreFileName);

// A score reaches the table when it is not 0 and not below the lowest entry.
bool reachesHighscores(const HighscoreTable& table, std::int32_t score);

// Puts (name, score) above every entry with the same or a lower score; the last
// entry falls out. The name is cut at 31 characters.
void insertHighscore(HighscoreTable& table, const char* name, std::int32_t score);

// The file's bytes for the table; the bytes after each name's zero byte are zero.
HighscoreFileBytes highscoreFileBytes(const HighscoreTable& table);

// Writes the table so that the old file survives any failure on the way; a missing
// folder of the file is made first. On failure reports "Fehler beim Schreiben der
// histore" and returns false.
bool saveHighscores(const HighscoreTable& table, const char* path = HighscoreFileName);
