#include "rule_machine.h"

#include <cstdint>

#include "platform/headless/headless_backend.h"
#include "platform/services.h"

namespace {

// Lives enough that a death never ends the game; after a death the state is thrown
// away.
constexpr std::int32_t SearchLives = 9;

}  // namespace

RuleMachine::RuleMachine() : backend(std::make_unique<platform::HeadlessBackend>(platform::HeadlessOptions{})), game(std::make_unique<Game>()) {
    // Only the keyboard: the rules read nothing else of the machine.
    platform::Services services;
    services.keyboard = backend->services().keyboard;
    platform::install(services);
    game->input.init(nullptr);
}

RuleMachine::~RuleMachine() {
    game->input.release();
    platform::install(platform::Services{});
}

void RuleMachine::resetCounters() {
    game->lives = SearchLives;
    game->screenState_ = ScreenPlay;
    game->hitFrames = 1;
}

bool RuleMachine::startLevel(int level) {
    game->level = level;
    game->score = 0;
    const bool loaded = game->setUpLevelRules();
    resetCounters();
    return loaded;
}

void RuleMachine::useLevel(const std::string& bytes) { game->testLevel = Game::TestLevel{"", bytes}; }

FrameOutcome RuleMachine::frame(Steer steer) {
    platform::KeyState keys;
    keys.left = steer == SteerLeft;
    keys.right = steer == SteerRight;
    backend->setKeys(keys);
    game->playRules();

    FrameOutcome outcome;
    for (const PlayEvent& event : game->events) {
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
    BallState state;
    state.ballX = game->ballX;
    state.ballY = game->ballY;
    state.ballUp = game->ballUp;
    state.ballColour = game->ballColour;
    state.stonesLeft = game->stonesLeft;
    state.timeLeft = game->timeLeft;
    state.spriteX = game->ball.x();
    state.spriteY = game->ball.y();
    state.previousX = game->ball.previousX();
    state.previousY = game->ball.previousY();
    state.olderX = game->ball.olderX();
    state.olderY = game->ball.olderY();
    return state;
}

void RuleMachine::grid(Grid& out) const {
    for (int column = 0; column < GridSize; ++column)
        for (int row = 0; row < GridSize; ++row) out[column * GridSize + row] = game->grid[column][row];
}

void RuleMachine::restore(const BallState& state, const Grid& cells) {
    game->ballX = state.ballX;
    game->ballY = state.ballY;
    game->ballUp = state.ballUp;
    game->ballColour = state.ballColour;
    game->stonesLeft = state.stonesLeft;
    game->timeLeft = state.timeLeft;
    // The sprite remembers three positions; three moves put them all back.
    game->ball.setPosition(state.olderX, state.olderY);
    game->ball.setPosition(state.previousX, state.previousY);
    game->ball.setPosition(state.spriteX, state.spriteY);
    for (int column = 0; column < GridSize; ++column)
        for (int row = 0; row < GridSize; ++row) game->grid[column][row] = cells[column * GridSize + row];
    resetCounters();
}
