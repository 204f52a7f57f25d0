// SPDX-License-Identifier: GPL-3.0-or-later
#include "rule_machine.h"

#include <cstdint>

#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "play/play_rules.h"

namespace {

// Lives enough that a death never ends the game; after a death the state is thrown
// away.
constexpr std::int32_t SearchLives = 9;

}  // namespace

RuleMachine::RuleMachine() : backend(std::make_unique<platform::HeadlessBackend>(platform::HeadlessOptions{})), game(std::make_unique<Game>()) {
    // Only the keyboard: the rules read nothing else of the machine.
    platform::Services services;
    // The keyboard comes from the backend member, which has to outlive its use here.
    services.keyboard = backend->services().keyboard;
    platform::install(services);
    game->input.init(nullptr);
}

// Members are destroyed after this body, so the backend still exists while input is released and
// empty services replace its keyboard.
RuleMachine::~RuleMachine() {
    game->input.release();
    platform::install(platform::Services{});
}

// BallState carries neither counter, so startLevel() and restore() both set them here and each
// search branch starts with equal values.
void RuleMachine::resetCounters() {
    state.lives = SearchLives;
    state.hitFrames = 1;
}

bool RuleMachine::startLevel(int level) {
    game->level = level;
    game->score = 0;
    const bool loaded = game->setUpLevelRules();
    // Copied even when loading failed, so only the returned flag tells whether the level can be
    // played.
    state = game->playState();
    olderX = game->ball.olderX();
    olderY = game->ball.olderY();
    resetCounters();
    return loaded;
}

// Only stores the bytes; the current state stays as it is until the next startLevel().
void RuleMachine::useLevel(const std::string& bytes) { game->testLevel = Game::TestLevel{"", bytes}; }

FrameOutcome RuleMachine::frame(Steer steer) {
    // Saved before playRules() works on the state, since the older position is kept outside it.
    olderX = state.placedBeforeX;
    olderY = state.placedBeforeY;
    const PlayEvents events = playRules(state, {.left = steer == SteerLeft, .right = steer == SteerRight});

    FrameOutcome outcome;
    // One frame can return several events, so died and cleared may both be set; searchStage()
    // checks died first.
    for (const PlayEvent& event : events) {
        if (event.kind == PlayEventKind::BallDied) outcome.died = true;
        if (event.kind == PlayEventKind::StoneCleared) {
            outcome.cleared = true;
            if (event.lastStone) outcome.won = true;
        }
    }
    // A death later in the frame wins over the last stone.
    outcome.won = outcome.won && !outcome.died;
    return outcome;
}

BallState RuleMachine::ballState() const {
    BallState ball;
    ball.ballX = state.ballX;
    ball.ballY = state.ballY;
    ball.ballUp = state.ballUp;
    ball.ballColour = state.ballColour;
    ball.stonesLeft = state.stonesLeft;
    ball.timeLeft = state.timeLeft;
    ball.spriteX = state.placedX;
    ball.spriteY = state.placedY;
    ball.previousX = state.placedBeforeX;
    ball.previousY = state.placedBeforeY;
    ball.olderX = olderX;
    ball.olderY = olderY;
    return ball;
}

// Column 2, row 3 lands at 2 * GridSize + 3, the layout restore() reads back.
void RuleMachine::grid(Grid& out) const {
    for (int column = 0; column < GridSize; ++column)
        for (int row = 0; row < GridSize; ++row) out[column * GridSize + row] = state.grid[column][row];
}

// Counterpart of ballState() and grid(): a field added there must be written back here too, or a
// search branch would carry on with the previous branch's value.
void RuleMachine::restore(const BallState& ball, const Grid& cells) {
    state.ballX = ball.ballX;
    state.ballY = ball.ballY;
    state.ballUp = ball.ballUp;
    state.ballColour = ball.ballColour;
    state.stonesLeft = ball.stonesLeft;
    state.timeLeft = ball.timeLeft;
    state.placedX = ball.spriteX;
    state.placedY = ball.spriteY;
    state.placedBeforeX = ball.previousX;
    state.placedBeforeY = ball.previousY;
    olderX = ball.olderX;
    olderY = ball.olderY;
    for (int column = 0; column < GridSize; ++column)
        for (int row = 0; row < GridSize; ++row) state.grid[column][row] = cells[column * GridSize + row];
    resetCounters();
}
