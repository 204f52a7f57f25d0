// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One record of "his.dat": 32 bytes of zero-terminated name, then the score as a
// little-endian 32-bit signed integer.
#include <cstdint>

struct HighscoreEntry {
    char name[32] = {};
    std::int32_t score = 0;
};
static_assert(sizeof(HighscoreEntry) == 36);

// Beside the data, or in the player's own data folder for an installed game.
constexpr const char* HighscoreFileName = "his.dat";
constexpr int HighscoreCount = 5;
constexpr int HighscoreRecordSize = 36;

// The entry of a record's 36 bytes; the name is cut at 31 characters.
HighscoreEntry decodeHighscoreRecord(const unsigned char* record);
// Writes the 36 bytes of an entry: the name's bytes as they stand, then the score.
void encodeHighscoreRecord(const HighscoreEntry& entry, unsigned char* record);
