// SPDX-License-Identifier: GPL-3.0-or-later
// The play frame: the rules alone with no display at all (as the level tools run
// them), and a whole frame with drawing on the headless display.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "display/display.h"
#include "platform/headless/headless_backend.h"
#include "play/game.h"

namespace {

// The game reads its files relative to the working directory: the built data tree.
class InDataTree {
public:
    InDataTree() : previous(std::filesystem::current_path()) { std::filesystem::current_path(KNODDEL_DATA_DIR); }
    ~InDataTree() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// Steers the ball left and right in turns, as a player would, so the side probes meet
// walls and stones now and then.
void steer(platform::HeadlessBackend& backend, std::uint64_t frame) {
    if (frame % 64 != 0) return;
    platform::KeyState keys;
    const std::uint64_t phase = (frame / 64) % 4;
    keys.left = phase == 1;
    keys.right = phase == 3;
    backend.setKeys(keys);
}

// A level that was won, lost or has run for a while starts again, so the ball keeps
// meeting stones.
void keepPlaying(Game& game, std::uint64_t frame) {
    if (game.screenState() == ScreenPlay && frame % 8192 != 0) return;
    game.setScreenState(ScreenPlay);
    game.lives = 3;
    game.setUpLevelRules();
}

void BM_PlayFrameRulesOnly(benchmark::State& state) {
    InDataTree data;
    platform::HeadlessBackend backend{platform::HeadlessOptions{}};
    const platform::Services all = backend.services();
    platform::Services rules;  // clock and keyboard only: no window, display, text or sound
    rules.clock = all.clock;
    rules.keyboard = all.keyboard;
    platform::install(rules);
    {
        auto game = std::make_unique<Game>();
        game->level = static_cast<int>(state.range(0));
        game->setUpLevelRules();
        std::uint64_t frame = 0;
        for (auto _ : state) {
            steer(backend, frame);
            keepPlaying(*game, frame);
            game->playFrame();
            ++frame;
        }
        state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["score"] = game->score;
    }
    platform::install({});
}
BENCHMARK(BM_PlayFrameRulesOnly)->Arg(1)->Arg(6)->Arg(12);

// Keeps two break-up animations running in slots 0 and 1.
void keepTwoBreakUps(Game& game) {
    const int cells[2][2] = {{3, 3}, {12, 5}};
    for (int i = 0; i < 2; ++i) {
        if (game.killSteps[i] != -1) continue;
        const int x = 35 * cells[i][0];
        const int y = 35 * cells[i][1];
        game.killSprites[i].setFrame(0);
        game.killSprites[i].saveBackground(game.levelPicture.surface(), x - 35, y - 35);
        game.killSprites[i].startGlide(15, 4, x, y, x, y);
        game.killSteps[i] = 15;
    }
}

void BM_PlayFrameWithDrawing(benchmark::State& state) {
    InDataTree data;
    platform::HeadlessBackend backend{platform::HeadlessOptions{}};
    platform::install(backend.services());
    initDisplay();
    {
        auto game = std::make_unique<Game>();
        game->firstLevel = 1;
        game->newGame();
        game->startLevel(1);
        std::uint64_t frame = 0;
        for (auto _ : state) {
            steer(backend, frame);
            if (game->screenState() != ScreenPlay) {
                game->lives = 3;
                game->startLevel(0);
            }
            keepTwoBreakUps(*game);
            // As the main loop runs it: the flip, the frame and one tick of the eyes.
            flipDisplay();
            game->playFrame();
            game->eyeEvent(EyeTick, 0);
            ++frame;
        }
    }
    releaseDisplay();
    platform::install({});
}
BENCHMARK(BM_PlayFrameWithDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
