#pragma once
// The game's entry: start-up, then the main loop until the quit message.
#include <optional>

class Game;

struct StartOptions {
    std::optional<unsigned> seed;  // the random seed; the clock's reading when unset
};

int gameMain(Game& game, const StartOptions& options);
// One pass of the dispatch over the screen states 1 to 9, in ascending order.
void dispatchScreens(Game& game);
