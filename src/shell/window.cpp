// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window.h"

#include "display/display.h"
#include "play/game.h"
#include "shell/clock.h"
#include "shell/report.h"

namespace {

bool quitMessage = false;

// Between two levels and after a lost ball the game still runs: an Esc there ends it
// into the highscore screens with its score, as in play.
bool gameRunning(const Game& game) {
    const ScreenState state = game.screenState();
    return state == ScreenPlay || state == ScreenNextLevel || state == ScreenRestartLevel;
}

void escapeKey(Game& game) {
    if (game.screenState() == ScreenMenu) {
        game.sound.stopAll();
        destroyMainWindow(game);  // the quit is posted; the steps below still run
    }
    const std::uint32_t start = timeGetTime();
    game.sound.stopAll();
    waitUntil(start + 100);
    game.setScreenState(gameRunning(game) ? ScreenHighscores : ScreenMenu);
    game.screenStep = 0;
}

// Giving up a life. Outside play there is no game to take a life from, and the level
// restart would build on sprites and pictures that may not exist, so F3 then does nothing.
void giveUpLife(Game& game) {
    if (game.screenState() != ScreenPlay) return;
    if (game.loseLife()) game.showGameOver();  // else the next pass restarts the level
}

}  // namespace

platform::Window* createMainWindow() {
    platform::Window* window = platform::services().window;
    if (!window || !window->create("Knoddel")) return nullptr;
    return window;
}

void windowProc(Game& game, WindowMessage message, platform::Key key) {
    if (message == WindowMessage::Destroy) {
        releaseDisplay();
        postQuitMessage();
        return;
    }
    switch (key) {
        case platform::Key::Escape: escapeKey(game); break;
        case platform::Key::F1: reportMessage("Pause"); break;
        case platform::Key::F3: giveUpLife(game); break;
        default: break;  // the editor's keys
    }
}

void destroyMainWindow(Game& game) {
    if (mainWindow) {
        mainWindow->destroy();
        mainWindow = nullptr;  // nothing may reach the destroyed window again
    }
    windowProc(game, WindowMessage::Destroy, platform::Key::Escape);
}

bool closeRequested() { return mainWindow && mainWindow->serveWindowMessages(); }

void postQuitMessage() { quitMessage = true; }
bool quitPosted() { return quitMessage; }
void clearQuitMessage() { quitMessage = false; }
