// SPDX-License-Identifier: GPL-3.0-or-later
// A death stone: the ball vanishes and a life is gone; with none left the game is
// over. The death plays in place while everything else stands still.
#include "play/game.h"
#include "play/play_rules.h"
#include "shell/clock.h"
#include "shell/screen_text.h"
#include "shell/window.h"

namespace {

constexpr int DeathSteps = 50;
constexpr int DeathLastFrame = 8;
constexpr int NoColour = 10;  // matches no stone and has no picture
constexpr std::uint32_t GameOverWait = 5000;
constexpr std::uint32_t DeathWait = 500;

}  // namespace

void killBall(PlayState& state, PlayEvents& events) {
    PlayEvent death{.kind = PlayEventKind::BallDied};
    death.shownX = state.placedX;
    death.shownY = state.placedY;
    death.shownBeforeX = state.placedBeforeX;
    death.shownBeforeY = state.placedBeforeY;
    state.ballColour = NoColour;
    state.lives -= 1;
    death.gameOver = state.lives <= 0;
    events.add(death);
}

bool Game::loseLife() {
    lives -= 1;
    const bool gameOver = lives <= 0;
    followLostLife(gameOver);
    return gameOver;
}

void Game::followLostLife(bool gameOver) {
    if (!gameOver) {
        screenState_ = ScreenRestartLevel;
        return;
    }
    screenState_ = ScreenHighscores;
    eyeEvent(EyeReset, 0);  // the eyes stop; the highscores start at their first step
}

void Game::showGameOver() {
    sound.stopAll();
    sound.playEffect(EffectGameOver);
    // No plate behind it in the level pictures: the text brings its own dark edge.
    if (primarySurface != nullptr) drawOutlinedText("Game Over", 270, 250, primarySurface);
    screenTime = timeGetTime();
    waitUntil(screenTime + GameOverWait);
}

void Game::showBallDeath(const PlayEvent& death) {
    // The back page still shows the ball of two frames ago, the visible page that of
    // the last frame.
    ball.restoreBackground(backBuffer, death.shownBeforeX, death.shownBeforeY, 0);
    ball.restoreBackground(primarySurface, death.shownX, death.shownY, 0);

    const int x = death.shownX;
    const int y = death.shownY;
    ballDeath.setPosition(x, y);
    ballDeath.setFrame(0);
    ballDeath.saveBackground(levelPicture.surface(), x - PlayAreaLeft, y - PlayAreaTop);
    ballDeath.startGlide(DeathSteps, DeathLastFrame, x, y, x, y);
    deathSteps = DeathSteps;

    // One step per display flip; nothing else moves meanwhile. A close request cuts
    // it short.
    while (deathSteps > 0 && !closeRequested()) {
        deathSteps = ballDeath.fieldGlideStep(backBuffer, levelPicture.surface());
        flipDisplay();
    }

    if (death.gameOver) showGameOver();
    screenTime = timeGetTime();
    waitUntil(screenTime + DeathWait);
}
