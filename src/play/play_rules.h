// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of one play frame as a pure function: they steer and move the ball, meet
// the stones, place the ball and count the time down, changing only the state, and
// say in the events what happened. No drawing, sprites, clock, devices or files.
#include "play/play_events.h"
#include "play/play_state.h"

PlayEvents playRules(PlayState& state, const FrameInput& input);

// Pieces of the frame, in its order; each appends to events what it did.
void moveBall(PlayState& state, const FrameInput& input, PlayEvents& events);
void checkCollisions(PlayState& state, PlayEvents& events);
// 0 top, 1 left, 2 bottom, 3 right; false after a death: the later probes do not run.
bool probe(PlayState& state, int side, PlayEvents& events);
void clearColourStone(PlayState& state, int column, int row, PlayEvents& events);
void pushStone(PlayState& state, int column, int row, int targetColumn, int targetRow, int steps,
               PlayEvents& events);
void killBall(PlayState& state, PlayEvents& events);
void placeBall(PlayState& state, PlayEvents& events);
void countDownTime(PlayState& state, PlayEvents& events);

// A cell outside the grid reads as a wall.
std::int32_t cellAt(const PlayState& state, int column, int row);
