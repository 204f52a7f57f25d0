// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a level file gives the game: the five header fields and the grid.
#include <cstdint>
#include <limits>

#include "play/grid.h"

// A cell the file leaves alone (column 17 after a row ended early, rows 17 and 18)
// keeps whatever the game's grid held before; no byte of a file reads as this.
constexpr std::int32_t NotRead = std::numeric_limits<std::int32_t>::min();

struct LoadedLevel {
    std::int32_t timeLeft = 0;
    std::int32_t stonesLeft = 0;
    std::int32_t ballX = 0;
    std::int32_t ballY = 0;
    std::int32_t ballColour = 0;
    std::int32_t grid[GridSize][GridSize] = {};  // [column][row]
};
