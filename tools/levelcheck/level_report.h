#pragma once
// What levelcheck says about one level file: the map drawn as text and every fault
// found, in plain words.
#include <cstdint>
#include <limits>
#include <string>

#include "play/grid.h"

// A value the loader never writes, to tell "not read" from anything a file can hold.
constexpr std::int32_t NotRead = std::numeric_limits<std::int32_t>::min();

// The header fields and the grid as Game::loadLevel left them.
struct LoadedLevel {
    std::int32_t timeLeft = NotRead;
    std::int32_t stonesLeft = NotRead;
    std::int32_t ballX = NotRead;
    std::int32_t ballY = NotRead;
    std::int32_t ballColour = 0;
    std::int32_t grid[GridSize][GridSize] = {};  // [column][row]
};

struct LevelReport {
    std::string text;
    int errors = 0;
    int warnings = 0;
};

// name: shown in the report; bytes: the file as stored; loaded: what the game read.
LevelReport checkLevel(const std::string& name, const std::string& bytes, const LoadedLevel& loaded);
