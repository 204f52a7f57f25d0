// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/highscore_entry.h"

#include <cstring>

// Converts between a 36-byte highscore record and an entry, in both directions. Neither function
// checks a length, so the caller must supply the full record. A name with a zero among its 32
// bytes survives the round trip unchanged.
HighscoreEntry decodeHighscoreRecord(const unsigned char* record) {
    HighscoreEntry entry;
    std::memcpy(entry.name, record, sizeof entry.name);
    // A name without its zero byte is cut at 31 characters.
    entry.name[sizeof entry.name - 1] = '\0';
    const unsigned char* s = record + sizeof entry.name;
    // Assembled byte by byte, so the host's byte order does not matter: 2C 01 00 00 gives 300.
    const std::uint32_t score = std::uint32_t(s[0]) | std::uint32_t(s[1]) << 8 |
                                std::uint32_t(s[2]) << 16 | std::uint32_t(s[3]) << 24;
    entry.score = static_cast<std::int32_t>(score);
    return entry;
}

void encodeHighscoreRecord(const HighscoreEntry& entry, unsigned char* record) {
    std::memcpy(record, entry.name, sizeof entry.name);
    const auto score = static_cast<std::uint32_t>(entry.score);
    for (std::size_t i = 0; i < 4; ++i) record[sizeof entry.name + i] = static_cast<unsigned char>(score >> (8 * i));
}
