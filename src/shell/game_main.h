// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's entry: start-up, then the main loop until the quit message.
#include <cstdint>
#include <optional>
#include <span>

#include "shell/screen_state.h"

class Game;

struct StartOptions {
    std::optional<unsigned> seed;  // the random seed; the clock's reading when unset
};

int gameMain(Game& game, const StartOptions& options);
// The start-up alone: window, display, counter check, sounds, keyboard and random
// seed. False after its message when the game cannot run.
bool startUp(Game& game, const StartOptions& options);
// The main loop alone, from a set-up game, until the quit message; returns 0.
// flipDeadline: the clock reading after which the first play flip is due.
int runMainLoop(Game& game, std::uint32_t flipDeadline);
// One pass of it: a waiting message, or a screen step, or in play a frame and its
// flip. lastFlip is the clock reading of the last play flip.
void mainLoopPass(Game& game, std::uint32_t& lastFlip);
// One pass of the dispatch over the screen states 1 to 9, in ascending order.
void dispatchScreens(Game& game);

// What the dispatch runs for each state, in the order it tests them.
struct ScreenOperation {
    ScreenState state;
    void (*run)(Game&);
};
std::span<const ScreenOperation> screenOperations();
// Tests each entry in order against a fresh reading of the state and runs every match.
void dispatchScreens(Game& game, std::span<const ScreenOperation> operations);
