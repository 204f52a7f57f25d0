// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the rules of play need and nothing else: the grid, the ball, the counters.
// A plain value: the rules change it and nothing outside it, so a copy can be kept,
// compared or played on without a game, a display or a keyboard.
#include <cstdint>

#include "play/grid.h"

struct PlayState {
    std::int32_t grid[GridSize][GridSize] = {};  // [column][row]
    std::int32_t ballX = 0;
    std::int32_t ballY = 0;
    std::int32_t ballUp = 0;       // 1 rising, 0 falling
    std::int32_t ballColour = 0;   // 0 to 3; 10 after a death
    std::int32_t hitFrames = 0;    // frames of the hit pose still to show, and one
    // Where the ball was placed in the last frame and in the one before: the side
    // probes set it back from there, and a death erases it there.
    std::int32_t placedX = 0, placedY = 0;
    std::int32_t placedBeforeX = 0, placedBeforeY = 0;
    std::int32_t stonesLeft = 0;
    std::int32_t score = 0;
    std::int32_t timeLeft = 0;
    std::int32_t lives = 0;
    std::int32_t level = 0;
};

// The steering the player gives one frame; left wins when both are held.
struct FrameInput {
    bool left = false;
    bool right = false;
};
