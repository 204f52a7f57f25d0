// SPDX-License-Identifier: GPL-3.0-or-later
// A close request (SIGTERM, or the window manager's close) while the game waits (the
// death, the "Game Over" wait) ends the game at once with status 0: the wait serves the window instead of sleeping through it.
// Each case asks for the close early in a wait of seconds and allows half of what is
// left of it, far more than a frame.
#include <signal.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/needed_tools.h"
#include "support/test_support.h"
#include "window/screen_checks.h"
#include "window/window_support.h"

using testing_support::readFile;
using window_support::GameProcess;
using window_support::pause;
using window_support::tap;

namespace {

constexpr const char* GameTitle = "Knoddel";

// The open field with a row of death stones just above and just below the ball: it
// dies within a few frames of the start.
std::string deathRowsLevel() {
    std::string file = {90, 5, 48, 60, 0};
    for (int row = 0; row < 17; ++row) {
        for (int column = 0; column < 18; ++column) {
            const bool wall = row == 0 || row == 16 || column == 0 || column == 17;
            const bool death = row == 9 || row == 11;
            file += wall ? '=' : death ? '>' : (row == 3 && column == 8) ? '1' : '0';
            file += column == 17 ? '\n' : ' ';
        }
    }
    return file;
}

enum class CloseBy { Sigterm, WindowManager };

class CloseDuringWaits : public ::testing::TestWithParam<CloseBy> {
protected:
    void SetUp() override {
        KNODDEL_NEEDS(window_support::haveDisplay(), "an X display (xvfb-run)");
        KNODDEL_NEEDS(testing_support::haveProgram("xdotool"), "xdotool");
        testing_support::copyBuiltData(data.path());
    }

    // The game from the menu's start button on, the logos skipped with Esc.
    std::unique_ptr<GameProcess> startGame(const std::string& level, const std::vector<std::string>& more = {}) {
        data.write("level/level1.dat", level);
        std::vector<std::string> arguments{"--window", "--data", data.path().string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        auto game = std::make_unique<GameProcess>(KNODDEL_BINARY, arguments, std::vector<std::string>{"SDL_AUDIODRIVER=dummy"},
                                                  errors());
        windowId = window_support::waitForWindow(GameTitle);
        if (windowId.empty()) return game;
        window_support::run("xdotool windowfocus --sync " + windowId);
        pause(800);
        tap("Escape", 1200);
        tap("Return", 0);
        started = true;
        return game;
    }

    // The close asked for as the case says; the game's exit status within the time
    // allowed, or -1 when it still runs.
    int closeAndWait(GameProcess& game, int allowedMs) {
        if (GetParam() == CloseBy::Sigterm) game.signal(SIGTERM);
        else if (!window_support::requestClose(windowId)) return -2;
        return game.waitForExit(allowedMs);
    }

    std::filesystem::path errors() const { return scratch.path() / "errors.txt"; }

    testing_support::TempDir data;
    testing_support::TempDir scratch;
    bool started = false;
    std::string windowId;
};

// At ten pictures a second the death's fifty pictures take five seconds, and half a
// second follows them.
TEST_P(CloseDuringWaits, DuringTheDeath) {
    auto game = startGame(deathRowsLevel(), {"--refresh", "10"});
    ASSERT_TRUE(started) << readFile(errors());
    pause(1500);  // the ball died within half a second; four seconds of the death are left
    EXPECT_EQ(closeAndWait(*game, 2000), 0) << "-1: still running\n" << readFile(errors());
}

// Three lives given up with F3: the last one leads to the five seconds of "Game Over".
TEST_P(CloseDuringWaits, DuringTheGameOverWait) {
    auto game = startGame(window_support::openFieldLevel());
    ASSERT_TRUE(started) << readFile(errors());
    pause(1000);
    tap("F3", 800);
    tap("F3", 800);
    tap("F3", 1000);  // four seconds of the wait are left
    EXPECT_EQ(closeAndWait(*game, 2000), 0) << "-1: still running\n" << readFile(errors());
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseDuringWaits, ::testing::Values(CloseBy::Sigterm, CloseBy::WindowManager),
                         [](const auto& info) { return info.param == CloseBy::Sigterm ? "Sigterm" : "WindowManagerClose"; });

}  // namespace
