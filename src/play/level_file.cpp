// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the current level into the grid and the five header fields.
#include <string>

#include "play/game.h"
#include "play/level_parser.h"

namespace {

// The level order differs from the file numbers.
constexpr const char* levelFiles[LastLevel] = {
    "level\\level1.dat",  "level\\level2.dat",  "level\\level10.dat", "level\\level4.dat",
    "level\\level7.dat",  "level\\level6.dat",  "level\\level5.dat",  "level\\level3.dat",
    "level\\level8.dat",  "level\\level14.dat", "level\\level11.dat", "level\\level12.dat",
    "level\\level13.dat", "level\\level9.dat",
};

}  // namespace

// Levels count from 1 and the table from 0, so level 3 gives level10.dat; a number outside the
// table gives nullptr.
const char* levelFilePath(int level) {
    if (level < 1 || level > LastLevel) return nullptr;
    return levelFiles[level - 1];
}

std::string levelFaultMessage(const std::string& name, const LevelFault& fault) {
    std::string message = "Fehler beim Laden des Levels \"" + name + "\"";
    if (fault.line > 0) message += ", Zeile " + std::to_string(fault.line);
    return message + ": " + fault.german;
}

bool Game::loadLevel() {
    const char* path = levelFilePath(level);
    // A test level is parsed from its bytes in memory and takes precedence over the numbered file,
    // whose path then goes unused, even in the message.
    const ParsedLevel parsed = testLevel ? parseLevel(testLevel->bytes) : readLevelFile(path);
    // On a fault the grid, ball and counters keep their old values; only levelFault changes, and
    // startLevel shows it before going back to the menu.
    if (parsed.fault) {
        levelFault = levelFaultMessage(testLevel ? testLevel->name : path ? path : "", *parsed.fault);
        return false;
    }
    levelFault.clear();
    takeLevel(parsed.level);
    return true;
}

// Sets neither ballUp nor the ball sprite: resetBallAndSlots does that from ballX and ballY, so it
// must run after this.
void Game::takeLevel(const LoadedLevel& loaded) {
    timeLeft = loaded.timeLeft;
    stonesLeft = loaded.stonesLeft;
    ballX = loaded.ballX;
    ballY = loaded.ballY;
    ballColour = loaded.ballColour;
    // What the file leaves alone keeps the previous level's values.
    for (int column = 0; column < GridSize; ++column)
        for (int row = 0; row < GridSize; ++row)
            if (loaded.grid[column][row] != NotRead) grid[column][row] = loaded.grid[column][row];
}
