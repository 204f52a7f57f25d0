// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Level files read from their bytes, with no file and no game needed: the header and
// the grid as the game has always read them, and the first fault that keeps the
// level from being played.
#include <optional>
#include <string>
#include <string_view>

#include "play/loaded_level.h"

// Why a level cannot be played, and where: line 1 holds the header and row 0.
struct LevelFault {
    int line = 0;         // 0 when the file itself could not be read
    std::string reason;   // plain words, for levelcheck
    std::string german;   // Windows-1252, for the game's box and the editor's panel
};

struct ParsedLevel {
    LoadedLevel level;  // what was read, also when there is a fault
    std::optional<LevelFault> fault;
};

// The ball (21 x 21 pixels) must start wholly inside the play area.
bool ballStartsInPlayArea(int ballX, int ballY);

ParsedLevel parseLevel(std::string_view bytes);

// A level file can hold no more than this: five header bytes and 17 lines of 18
// cells, with room for stray carriage returns and trailing bytes.
constexpr std::size_t LevelFileLimit = 64 * 1024;

// The bytes of the file at a game path, parsed; a file that is missing, no regular
// file or too large is a fault of line 0.
ParsedLevel readLevelFile(const char* gamePath);
