// A level file read by the game's own loader, for the checks.
#include <memory>

#include "level_report.h"
#include "play/game.h"

bool loadWithGame(const std::string& path, LoadedLevel& loaded) {
    auto game = std::make_unique<Game>();
    // Values the loader would leave alone if it could not open the file.
    game->timeLeft = NotRead;
    game->stonesLeft = NotRead;
    game->ballX = NotRead;
    game->ballY = NotRead;
    for (auto& column : game->grid)
        for (auto& cell : column) cell = NotRead;
    game->loadLevelFrom(path.c_str());

    loaded.timeLeft = game->timeLeft;
    loaded.stonesLeft = game->stonesLeft;
    loaded.ballX = game->ballX;
    loaded.ballY = game->ballY;
    loaded.ballColour = game->ballColour;
    for (int column = 0; column < GridSize; ++column)
        for (int row = 0; row < GridSize; ++row) loaded.grid[column][row] = game->grid[column][row];
    return loaded.timeLeft != NotRead;
}
