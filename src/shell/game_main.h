#pragma once
// The game's entry: start-up, then the main loop until the quit message.
#include <cstdint>
#include <optional>

class Game;

struct StartOptions {
    std::optional<unsigned> seed;  // the random seed; the clock's reading when unset
};

int gameMain(Game& game, const StartOptions& options);
// The main loop alone, from a set-up game, until the quit message; returns 0.
// flipDeadline: the clock reading after which the first play flip is due.
int runMainLoop(Game& game, std::uint32_t flipDeadline);
// One pass of the dispatch over the screen states 1 to 9, in ascending order.
void dispatchScreens(Game& game);
