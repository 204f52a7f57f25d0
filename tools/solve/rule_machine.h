// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's own rules with nothing drawn: the play rules as a pure function on a
// PlayState, read by the events they return; a Game only reads the level. The rule
// state can be taken out and put back.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "play/game.h"

namespace platform {
class HeadlessBackend;
}

enum Steer : std::uint8_t { SteerNone = 0, SteerLeft = 1, SteerRight = 2 };

// Every field the rules read, apart from the grid. The ball sprite's positions count:
// the side probes set the ball back relative to the position of two frames ago.
struct BallState {
    std::int32_t ballX = 0;
    std::int32_t ballY = 0;
    std::int32_t ballUp = 0;
    std::int32_t ballColour = 0;
    std::int32_t stonesLeft = 0;
    std::int32_t timeLeft = 0;
    std::int32_t spriteX = 0;
    std::int32_t spriteY = 0;
    std::int32_t previousX = 0;
    std::int32_t previousY = 0;
    std::int32_t olderX = 0;
    std::int32_t olderY = 0;
};

using Grid = std::array<std::int32_t, GridSize * GridSize>;  // [column * GridSize + row]

struct FrameOutcome {
    bool died = false;
    bool cleared = false;  // at least one colour stone went this frame
    bool won = false;      // the level is complete and the ball is alive
};

class RuleMachine {
public:
    RuleMachine();
    ~RuleMachine();
    RuleMachine(const RuleMachine&) = delete;
    RuleMachine& operator=(const RuleMachine&) = delete;

    // Reads the level's file from the working directory, as the game does, or the
    // bytes given here for every level (the level editor's level). False, with the
    // game's message in levelFault(), when the level cannot be played.
    bool startLevel(int level);
    void useLevel(const std::string& bytes);
    const std::string& levelFault() const { return game->levelFault; }
    FrameOutcome frame(Steer steer);

    BallState ballState() const;
    void grid(Grid& out) const;
    void restore(const BallState& ball, const Grid& grid);

private:
    void resetCounters();

    std::unique_ptr<platform::HeadlessBackend> backend;
    std::unique_ptr<Game> game;
    PlayState state;
    // Where the ball was placed before the last two places: part of a search state as
    // the sprite's third remembered position was, though no rule reads it.
    std::int32_t olderX = 0;
    std::int32_t olderY = 0;
};
