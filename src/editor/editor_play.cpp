// SPDX-License-Identifier: GPL-3.0-or-later
// Test play, the solver's search and watching its solution: the level goes to the
// real game as the bytes of its file, read by the game's level reader as every level is.
#include "editor/editor.h"
#include "play/game.h"
#include "shell/clock.h"
#include "shell/game_main.h"
#include "shell/report.h"
#include "shell/window.h"

namespace {

// Without a level time the search still gets this many frames.
constexpr int UntimedBudget = 12000;

// The solution's steering, one reading per play frame, in place of the keyboard.
class SteeringKeyboard : public platform::Keyboard {
public:
    explicit SteeringKeyboard(const std::vector<Steer>& steers) : steers(steers) {}
    bool open() override { return true; }
    void close() override {}
    void acquire() override {}
    void forgetTaps() override {}
    bool read(platform::KeyState& state) override {
        state = platform::KeyState{};
        if (next < steers.size()) {
            state.left = steers[next] == SteerLeft;
            state.right = steers[next] == SteerRight;
            ++next;
        }
        return true;
    }

private:
    const std::vector<Steer>& steers;
    std::size_t next = 0;
};

}  // namespace

// A new game of one level: the level's end, a lost game or Esc come back here.
bool Editor::playInGame(const std::vector<Steer>* steers) {
    const platform::Services editing = platform::services();
    std::vector<Steer> noSteering;
    SteeringKeyboard steering(steers ? *steers : noSteering);
    if (steers) {
        platform::Services watching = editing;
        watching.keyboard = &steering;
        platform::install(watching);
    }

    game_.testLevel = Game::TestLevel{name_, levelFileBytes(level_)};
    game_.firstLevel = picture_;
    game_.setScreenState(ScreenNewGame);
    game_.newGame();
    if (game_.screenState() == ScreenNextLevel) {
        game_.startLevel(1);
        std::uint32_t lastFlip = timeGetTime();
        while (!quitPosted() &&
               (game_.screenState() == ScreenPlay || game_.screenState() == ScreenRestartLevel))
            mainLoopPass(game_, lastFlip);
    }
    const bool won = game_.screenState() == ScreenNextLevel;
    game_.sound.stopAll();
    game_.testLevel.reset();
    game_.setScreenState(ScreenMenu);

    platform::install(editing);
    game_.input.init(mainWindow);
    status_ = won ? "Geschafft! Zur\xFC" "ck im Editor" : "Zur\xFC" "ck im Editor";
    return won;
}

void Editor::testPlay() {
    ++counters_.testPlays;
    playInGame(nullptr);
}

void Editor::watchSolution() {
    if (solver_.state() != SolverState::Found) {
        status_ = "Keine L\xF6sung zum Zeigen: erst L";
        return;
    }
    ++counters_.watches;
    playInGame(&solver_.solution().steers);
}

void Editor::startSolver() {
    if (report_.errors > 0) {
        status_ = "Erst die Fehler beheben";
        return;
    }
    const int budget = level_.timeLeft > 0 ? level_.timeLeft : UntimedBudget;
    solver_.start(levelFileBytes(level_), budget);
    status_ = "Suche l\xE4uft";
}

void Editor::takeSolverNews() {
    if (!solver_.update()) return;
    status_ = solver_.state() == SolverState::Found ? "Gewinnbar!" : "Nicht gewinnbar gefunden";
}
