#pragma once
// What levelcheck says about one level file: the map drawn as text and every fault
// found, in plain words.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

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

struct FindingCell {
    int column = 0;
    int row = 0;
};

// One fault: levelcheck prints text, the level editor shows german in its panel and
// marks the cells.
struct LevelFinding {
    bool error = false;  // else a warning: the level still plays
    std::string text;
    std::string german;  // Windows-1252; empty when the check gave none
    std::vector<FindingCell> cells;
};

struct LevelReport {
    std::string text;
    int errors = 0;
    int warnings = 0;
    std::vector<LevelFinding> findings;  // in the order of the text
};

// name: shown in the report; bytes: the file as stored; loaded: what the game read.
LevelReport checkLevel(const std::string& name, const std::string& bytes, const LoadedLevel& loaded);

// Reads the file at path with the game's own loader. False when it cannot be opened.
bool loadWithGame(const std::string& path, LoadedLevel& loaded);
