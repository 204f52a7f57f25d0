// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edited level and the file the game reads: five header bytes, then 17 lines of
// 18 cells, each cell a character ("0" to ">") and a blank, the last a line end.
#include <string>

#include "play/loaded_level.h"
#include "play/stone_kinds.h"

constexpr int LevelColumns = 18;  // columns 0 to 17 are read from the file
constexpr int LevelRows = 17;     // rows 0 to 16
constexpr int TimeUnit = 100;     // the header counts the time in hundreds of frames
constexpr int BallUnit = 6;       // and the ball's start in steps of six pixels

// Walls all round, nothing inside, the ball low in the middle, 4000 frames.
LoadedLevel emptyLevel();
std::string levelFileBytes(const LoadedLevel& level);
// A level as read, with every cell the file left alone as the empty level has it,
// so that every cell holds a value a file can hold.
LoadedLevel editableLevel(const LoadedLevel& read);
// Colour stones in the play area (columns 1 to 16, rows 1 to 15).
int colourStonesIn(const LoadedLevel& level);

// A header byte that a text-mode reader keeps as it is: never a line end (10), a
// carriage return (13) or Ctrl-Z (26). The nearest such code to code, from 1 to 127,
// leaning towards the direction of the step (+1 or -1).
int safeHeaderCode(int code, int direction);
