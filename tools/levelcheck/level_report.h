// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What levelcheck says about one level file: the map drawn as text and every fault
// found, in plain words.
#include <string>
#include <vector>

#include "play/level_parser.h"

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

// name: shown in the report; bytes: the file as stored, read by the game's own
// level reader.
LevelReport checkLevel(const std::string& name, const std::string& bytes);
