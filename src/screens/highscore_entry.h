#pragma once
#include <cstdint>

// One record of "his.dat": 32 bytes of zero-terminated name, then the score as a
// little-endian 32-bit signed integer.
struct HighscoreEntry {
    char name[32] = {};
    std::int32_t score = 0;
};
static_assert(sizeof(HighscoreEntry) == 36);

constexpr int HighscoreCount = 5;
constexpr int HighscoreRecordSize = 36;
