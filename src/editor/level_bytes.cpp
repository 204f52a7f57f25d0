// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_bytes.h"

#include <algorithm>

namespace {

// Converts between the level being edited and the bytes of a level file, and supplies the values
// that keep such a file readable. The empty level serves both as a new level and as the source for
// cells a file did not fill. The writer does no checking, so header values have to be made fit
// beforehand, which is what the search for a safe code is for.
constexpr int ValueBase = '0';
constexpr int EmptyLevelTime = 40;  // header codes
constexpr int EmptyBallX = 50;
constexpr int EmptyBallY = 85;

bool readsBack(int code) { return code != '\n' && code != '\r' && code != 26; }

}  // namespace

LoadedLevel emptyLevel() {
    LoadedLevel level;
    level.timeLeft = EmptyLevelTime * TimeUnit;
    level.stonesLeft = 0;
    level.ballX = EmptyBallX * BallUnit;
    level.ballY = EmptyBallY * BallUnit;
    level.ballColour = 0;
    for (int column = 0; column < GridSize; ++column) {
        for (int row = 0; row < GridSize; ++row) {
            const bool border = column == 0 || column == LevelColumns - 1 || column == GridSize - 1 || row == 0 ||
                                row == LevelRows - 1;
            // Rows from LevelRows on stay empty even in the border columns, as the file has no
            // lines for them.
            level.grid[column][row] = border && row < LevelRows ? StoneWall : StoneEmpty;
        }
    }
    return level;
}

std::string levelFileBytes(const LoadedLevel& level) {
    std::string bytes;
    bytes += static_cast<char>(level.timeLeft / TimeUnit);
    bytes += static_cast<char>(level.stonesLeft);
    bytes += static_cast<char>(level.ballX / BallUnit);
    bytes += static_cast<char>(level.ballY / BallUnit);
    bytes += static_cast<char>(level.ballColour);
    for (int row = 0; row < LevelRows; ++row) {
        for (int column = 0; column < LevelColumns; ++column) {
            // One character per value: 0 becomes "0" and 14 becomes ">". With the 5 header bytes
            // and 17 lines of 36 this makes 617 bytes.
            bytes += static_cast<char>(level.grid[column][row] + ValueBase);
            bytes += column == LevelColumns - 1 ? '\n' : ' ';
        }
    }
    return bytes;
}

LoadedLevel editableLevel(const LoadedLevel& read) {
    const LoadedLevel empty = emptyLevel();
    LoadedLevel level = read;
    for (int column = 0; column < GridSize; ++column)
        for (int row = 0; row < GridSize; ++row)
            if (level.grid[column][row] == NotRead) level.grid[column][row] = empty.grid[column][row];
    return level;
}

int colourStonesIn(const LoadedLevel& level) {
    int stones = 0;
    for (int column = 1; column < LevelColumns - 1; ++column)
        for (int row = 1; row < LevelRows - 1; ++row) {
            const int value = level.grid[column][row];
            // The upper bound is exclusive, so push stones and the kinds after them do not count.
            stones += value >= StoneColourFirst && value < StonePushFirst ? 1 : 0;
        }
    return stones;
}

int safeHeaderCode(int code, int direction) {
    code = std::clamp(code, 1, 127);
    const int step = direction < 0 ? -1 : 1;
    for (int distance = 0; distance < 127; ++distance) {
        // At equal distance the side of the step is tried first: 26 gives 27 going up and 25 going
        // down.
        for (const int candidate : {code + step * distance, code - step * distance}) {
            if (candidate >= 1 && candidate <= 127 && readsBack(candidate)) return candidate;
        }
    }
    // Not reached: no two forbidden codes are neighbours, so the clamped code or one beside it
    // passes.
    return 1;
}
