// Reading a level file into the grid and the five header fields.
#include <cstdint>

#include "play/game.h"

namespace {

// The level order differs from the file numbers.
constexpr const char* levelFiles[LastLevel] = {
    "level\\level1.dat",  "level\\level2.dat",  "level\\level10.dat", "level\\level4.dat",
    "level\\level7.dat",  "level\\level6.dat",  "level\\level5.dat",  "level\\level3.dat",
    "level\\level8.dat",  "level\\level14.dat", "level\\level11.dat", "level\\level12.dat",
    "level\\level13.dat", "level\\level9.dat",
};

constexpr int FileRows = 17;     // rows 0 to 16
constexpr int FileColumns = 18;  // columns 0 to 17
constexpr int ValueBase = '0';
constexpr signed char RowEnd = '~';

// Rows 0 to 16 of columns 0 to 16 become colour-0 stones inside a frame of walls;
// column 18 is a wall too. Column 17 and rows 17 and 18 keep what they hold.
void resetGrid(std::int32_t (&grid)[GridSize][GridSize]) {
    for (int column = 0; column <= 16; ++column)
        for (int row = 0; row <= 16; ++row) grid[column][row] = StoneColourFirst;
    for (int column = 0; column <= 16; ++column) {
        grid[column][0] = StoneWall;
        grid[column][16] = StoneWall;
    }
    for (int row = 0; row <= 16; ++row) {
        grid[0][row] = StoneWall;
        grid[18][row] = StoneWall;
    }
}

}  // namespace

const char* levelFilePath(int level) {
    if (level < 1 || level > LastLevel) return nullptr;
    return levelFiles[level - 1];
}

void Game::loadLevel() { loadLevelFrom(testLevelFile != nullptr ? testLevelFile : levelFilePath(level)); }

void Game::loadLevelFrom(const char* path) {
    resetGrid(grid);
    if (path == nullptr || !levelFile.openRead(path)) return;

    // Each header byte counts by its code, as a signed byte.
    timeLeft = levelFile.readChar() * 100;
    stonesLeft = levelFile.readChar();
    ballX = levelFile.readChar() * 6;
    ballY = levelFile.readChar() * 6;
    const int colour = levelFile.readChar();
    ballColour = colour < 4 ? colour : 0;

    for (int row = 0; row < FileRows; ++row) {
        for (int column = 0; column < FileColumns; ++column) {
            grid[column][row] = levelFile.readChar() - ValueBase;
            if (levelFile.readChar() == RowEnd) break;
        }
    }
    levelFile.close();
}
